// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace nimbrel {

// Hands the display server what the window has asked of it so far, rather than when the event
// loop next waits for events. On X11 the server moves a scrolled view's pixels itself: asked at
// once, it moves them while the UI thread goes on with its work, instead of while the next frame
// waits for it. Does nothing elsewhere.
void send_display_requests();

}  // namespace nimbrel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_requests.h"

#include <QGuiApplication>

#if defined(NIMBREL_HAVE_XCB)
#include <xcb/xcb.h>
#endif

namespace nimbrel {

void send_display_requests() {
#if defined(NIMBREL_HAVE_XCB) && QT_CONFIG(xcb)
    // Off X11 (Wayland) there is none to hand them to, and the offscreen platform answers for
    // X11 without a connection of its own.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) return;
    if (xcb_connection_t* connection = x11->connection()) xcb_flush(connection);
#endif
}

}  // namespace nimbrel

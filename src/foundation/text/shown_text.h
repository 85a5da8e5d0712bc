// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace nimbrel {

enum class Lines { Joined, Kept };

// A service's text as it may be shown and told: control characters (C0 but the line feed, DEL,
// C1, NUL among them) and the marks that turn the writing direction (U+061C, U+200E, U+200F,
// U+202A to U+202E, U+2066 to U+2069) are taken out, so that no text from outside cuts a
// notification short or reorders what the window shows beside it. Every line break (CR LF, CR,
// NEL, U+2028, U+2029) becomes a line feed with Lines::Kept, a space with Lines::Joined; a tab is
// a space. Bytes that are not UTF-8 are left for the caller's own rules.
std::string shown_text(std::string_view text, Lines lines);

}  // namespace nimbrel

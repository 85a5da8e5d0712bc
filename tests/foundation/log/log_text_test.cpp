// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/log/log_text.h"

#include <gtest/gtest.h>

using namespace nimbrel;

// What may end a line early or speak to a terminal is written as a visible escape; everything
// else, other languages' letters included, stays as it is.
TEST(OneLineMessage, ControlCharactersBecomeVisibleEscapes) {
    const std::pair<std::string, std::string> cases[] = {
        {"OK weather tempC=14.1", "OK weather tempC=14.1"},
        {"a\nFORGED b", "a\\x0aFORGED b"},
        {"\r\n", "\\x0d\\x0a"},
        {"title \x1b]0;pwned\x07 bell", "title \\x1b]0;pwned\\x07 bell"},
        {"tab\there", "tab\\x09here"},
        {"del\x7f", "del\\x7f"},
        {"next\xc2\x85line", "next\\u0085line"},  // NEL, a C1 control
        {"csi\xc2\x9b", "csi\\u009b"},            // CSI, a C1 control
        {"sep\xe2\x80\xa8par\xe2\x80\xa9", "sep\\u2028par\\u2029"},
        {"Zürich 東京 \xf0\x9f\x98\x80", "Zürich 東京 \xf0\x9f\x98\x80"},
        {std::string("nul\0x", 5), "nul\\x00x"},
    };
    for (const auto& [message, line] : cases) EXPECT_EQ(one_line_message(message), line) << line;
}

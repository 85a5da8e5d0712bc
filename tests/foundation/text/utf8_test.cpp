// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/text/utf8.h"

#include <gtest/gtest.h>

using namespace nimbrel;

// Case, Latin accents and ligatures are folded, and ß becomes two letters, but ё and the signs
// stay.
TEST(Utf8, FoldedForComparison) {
    EXPECT_EQ(folded_for_comparison("Zürich ÅÆØ ß Œuvre Łódź"), U"zurich aaeo ss oeuvre lodz");
    EXPECT_EQ(folded_for_comparison("ΑΘΗΝΑ МОСКВА ЁЖ"), U"αθηνα москва ёж");
    EXPECT_EQ(folded_for_comparison("× ÷ 東京"), U"× ÷ 東京");
}

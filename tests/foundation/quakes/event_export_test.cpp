// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/quakes/event_export.h"

#include <gtest/gtest.h>

#include <memory>

namespace nimbrel {
namespace {

// The CSV of one event, its heading left out.
std::string exported_row(const QuakeEvent& event) {
    auto events = std::make_shared<std::vector<QuakeEvent>>(1, event);
    const std::string csv = events_csv(
        ShownEvents(events, std::make_shared<const ShownEvents::Indices>(ShownEvents::Indices{0})),
        {0.0, 0.0});
    return csv.substr(csv.find("\r\n") + 2);
}

QuakeEvent at_place(const std::string& place) {
    return QuakeEvent{TimePoint{}, 4.5, place, 10.0, 38.25, -122.5, "u"};
}

// A place a spreadsheet would run as a formula is written as text; other places as they are,
// and the numbers (a negative longitude among them) untouched.
TEST(EventsCsv, FormulaLikeTextIsKeptText) {
    const struct {
        std::string place, written;
    } cases[] = {
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+1+2", "'+1+2"},
        {"-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tTab", "'\tTab"},
        {"\rReturn", "\"'\rReturn\""},
        {"12 km NE of Ojai, CA", "\"12 km NE of Ojai, CA\""},
        {"Near a-b = c", "Near a-b = c"},
    };
    for (const auto& c : cases) {
        const std::string row = exported_row(at_place(c.place));
        EXPECT_NE(row.find(",-122.5000," + c.written + ","), std::string::npos) << row;
    }
    const std::string csv =
        exported_row(QuakeEvent{TimePoint{}, -0.5, "p", 10.0, -38.25, -122.5, "=u"});
    EXPECT_NE(csv.find(",-0.50,10.00,-38.2500,-122.5000,p,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",'=u\r\n"), std::string::npos) << csv;
}

}  // namespace
}  // namespace nimbrel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/places/place_report.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nimbrel {
namespace {

using namespace std::chrono_literals;

const GeoPoint HERE{51.5, -0.12};
const TimePoint NOW = TimePoint(std::chrono::sys_days(std::chrono::year(2026) / 12 / 17)) + 30min;

// A forecast at `place` with gusts of `gust` km/h from 03:00 on.
Forecast forecast_at(GeoPoint place, double gust) {
    Forecast f{{NOW, place.lat, place.lon, {}, "GMT"}, {}, {}};
    for (int h = 0; h < 12; ++h) {
        ForecastHour hour{std::chrono::floor<std::chrono::hours>(NOW) + std::chrono::hours(h)};
        hour.gusts_kmh = h >= 3 ? gust : 10.0;
        f.hours.push_back(hour);
    }
    return f;
}

OfficialWarning warning_until(const std::string& id, TimePoint end) {
    OfficialWarning w;
    w.id = id;
    w.event = "Flood Warning";
    w.status = "Actual";
    w.message_type = "Alert";
    w.severity = Severity::Severe;
    w.ends = OfficialTime{end};
    return w;
}

WarningsResult warnings_at(GeoPoint place, std::vector<OfficialWarning> list) {
    return {place.lat, place.lon, Coverage::Covered, std::move(list), {}, NOW};
}

// Each part keeps its last good answer through a failure, drops an answer for another place,
// and says which are the archive's.
TEST(PlaceConditions, LastGoodAnswersTheirPlaceAndTheArchive) {
    PlaceConditions held(HERE);
    EXPECT_FALSE(held.take_forecast({1.0, 2.0, forecast_at({1.0, 2.0}, 80), {}}));
    EXPECT_FALSE(held.forecast());
    EXPECT_TRUE(held.take_forecast({HERE.lat, HERE.lon, forecast_at(HERE, 80), {}}));
    EXPECT_TRUE(held.take_forecast({HERE.lat, HERE.lon, std::nullopt, "timed out"}));
    ASSERT_TRUE(held.forecast());
    EXPECT_EQ(held.forecast_failure(), "timed out");
    // An answer that cannot tell its place (no thread for it) is the place's.
    EXPECT_TRUE(held.take_air({NAN, NAN, std::nullopt, "no thread"}));
    EXPECT_EQ(held.air_failure(), "no thread");

    // What the archive knew stands in for the parts not heard yet, and only for them.
    LastKnownPlace known{HERE, {}, {}, {}, {}};
    known.reading = WeatherSnapshot{NOW - 1h, "Here", HERE.lat, HERE.lon, 7.0};
    known.forecast = forecast_at(HERE, 20);
    known.air =
        AirQuality{{NOW - 2h, HERE.lat, HERE.lon, {}, "GMT"}, {}, {}, {}, {}, {}, {}, {}, {}};
    const std::vector<PlacePart> taken = held.take_archived(known, false);
    EXPECT_EQ(taken, (std::vector<PlacePart>{PlacePart::Reading, PlacePart::Air}));
    EXPECT_EQ(held.archived_as_of().reading, NOW - 1h);
    EXPECT_EQ(held.archived_as_of().air, NOW - 2h);
    EXPECT_FALSE(held.archived_as_of().forecast);
    EXPECT_FALSE(held.fresh(PlacePart::Reading));
    EXPECT_TRUE(held.fresh(PlacePart::Forecast));
    held.set_reading(WeatherSnapshot{NOW, "Here", HERE.lat, HERE.lon});
    EXPECT_TRUE(held.fresh(PlacePart::Reading));
    EXPECT_FALSE(held.archived_as_of().reading);

    // No service covers the place: no list stands, and the archive's is not taken.
    EXPECT_TRUE(held.take_warnings(warnings_at(HERE, {warning_until("a", NOW + 2h)})));
    EXPECT_TRUE(held.warnings());
    EXPECT_TRUE(held.take_warnings({HERE.lat, HERE.lon, Coverage::NotCovered, std::nullopt, {}}));
    EXPECT_FALSE(held.warnings());
    known.warnings = warnings_at(HERE, {});
    EXPECT_TRUE(held.take_archived(known, true).empty());

    held.move_to({1.0, 2.0});
    EXPECT_FALSE(held.forecast());
    EXPECT_FALSE(held.air());
    EXPECT_TRUE(held.reading());  // the reading goes with the next answer
}

// A report says what holds at its instant: the warnings in force then, the gusts ahead when they
// are asked for, the strongest shaking, and which parts are this run's.
TEST(PlaceReport, WhatHoldsAtItsInstant) {
    PlaceConditions held(HERE);
    held.take_forecast({HERE.lat, HERE.lon, forecast_at(HERE, 70), {}});
    held.take_warnings(warnings_at(
        HERE, {warning_until("ended", NOW - 1min), warning_until("later", NOW + 90min)}));
    const SavedPlace place{"Office", HERE.lat, HERE.lon};
    QuakeSurvey survey;
    survey.felt_here = {{0, 3.2, 40.0}, {1, 4.6, 12.0}};

    const PlaceReport r =
        make_report(place, false, held, Coverage::Covered, &survey, NOW, ReportOptions{});
    ASSERT_TRUE(r.warnings);
    ASSERT_EQ(r.warnings->size(), 1u);
    EXPECT_EQ(r.warnings->front().id, "later");
    EXPECT_EQ(r.wind_ahead, "Gusts to 70 km/h expected from 03:00 GMT");
    EXPECT_TRUE(r.air_ahead.empty());
    EXPECT_TRUE(r.quakes_known);
    ASSERT_TRUE(r.strongest_shaking);
    EXPECT_EQ(r.strongest_shaking->index, 1u);
    EXPECT_TRUE(r.fresh_forecast && r.fresh_warnings);
    EXPECT_FALSE(r.fresh_reading || r.fresh_air);
    // The forecast is shared with what is held, not copied.
    EXPECT_EQ(r.forecast.get(), held.forecast().get());

    const PlaceReport quiet =
        make_report(place, false, held, Coverage::Covered, nullptr, NOW, {{}, false, false});
    EXPECT_TRUE(quiet.wind_ahead.empty());
    EXPECT_FALSE(quiet.quakes_known);
}

// What a report says changes by itself at the next hour, or sooner when a warning ends first.
TEST(PlaceReport, NextChangeIsTheHourOrTheFirstEnd) {
    PlaceConditions held(HERE);
    EXPECT_EQ(next_change(held, NOW), NOW - 30min + 1h);
    held.take_warnings(warnings_at(HERE, {warning_until("soon", NOW + 10min)}));
    EXPECT_EQ(next_change(held, NOW), NOW + 10min);
    EXPECT_EQ(next_change(held, NOW + 15min), NOW - 30min + 1h);
}

// The warnings in force are worked out once for all the reports of an instant and shared, yet
// follow each end, a clock set back and a new list.
TEST(PlaceReport, WarningsInForceSharedYetCurrent) {
    PlaceConditions held(HERE);
    EXPECT_FALSE(held.warnings_in_force_at(NOW));
    held.take_warnings(warnings_at(
        HERE, {warning_until("soon", NOW + 10min), warning_until("later", NOW + 90min)}));
    const auto now = held.warnings_in_force_at(NOW);
    ASSERT_EQ(now->size(), 2u);
    EXPECT_EQ(held.warnings_in_force_at(NOW + 5min).get(), now.get());
    const struct {
        std::chrono::minutes at;
        std::size_t in_force;
    } cases[] = {{10min, 1}, {89min, 1}, {90min, 0}, {-5min, 2}, {10min, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(held.warnings_in_force_at(NOW + c.at)->size(), c.in_force) << c.at.count();
    held.take_warnings(warnings_at(HERE, {warning_until("new", NOW + 120min)}));
    EXPECT_EQ(held.warnings_in_force_at(NOW + 90min)->front().id, "new");
}

}  // namespace
}  // namespace nimbrel

namespace nimbrel {
namespace {

// What the alert server says of a place's country: its sources named under the status, or the
// country that none covers; a failure keeps the sources last heard.
TEST(PlaceReport, TheAlertServersCoverageIsTold) {
    const SavedPlace berlin{"Berlin", HERE.lat, HERE.lon};
    PlaceConditions held(HERE);
    WarningsResult heard = warnings_at(HERE, {});
    heard.sources = {"Deutscher Wetterdienst: Warnungen", "Modulares Warnsystem (BBK)"};
    held.take_warnings(heard);
    const auto status_of = [&](Coverage coverage) {
        return warnings_status(make_report(berlin, true, held, coverage, nullptr, NOW, {}));
    };
    EXPECT_EQ(status_of(Coverage::Covered).status, "No warnings in force");
    EXPECT_EQ(status_of(Coverage::Covered).sources,
              "Warnings from Deutscher Wetterdienst: Warnungen, Modulares Warnsystem (BBK)");
    held.take_warnings({HERE.lat, HERE.lon, Coverage::Covered, std::nullopt, "timed out", NOW});
    EXPECT_EQ(status_of(Coverage::Covered).sources,
              "Warnings from Deutscher Wetterdienst: Warnungen, Modulares Warnsystem (BBK)");

    WarningsResult none{HERE.lat, HERE.lon, Coverage::NotCovered, std::nullopt, {}, NOW};
    none.uncovered_country = "Kosovo";
    held.take_warnings(none);
    EXPECT_EQ(status_of(Coverage::NotCovered).line, "No warning source covers Kosovo");
    EXPECT_TRUE(status_of(Coverage::NotCovered).sources.empty());
    // The weather service's own word where no country is known.
    held.take_warnings({HERE.lat, HERE.lon, Coverage::NotCovered, std::nullopt, {}, NOW});
    EXPECT_EQ(status_of(Coverage::NotCovered).line, "No warning service covers Berlin");
}

}  // namespace
}  // namespace nimbrel

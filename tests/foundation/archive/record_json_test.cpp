// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/archive/record_json.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/sample_records.h"

namespace nimbrel {
namespace {

using namespace std::chrono;

const TimePoint T0 = TimePoint(sys_days(year(2026) / December / 17)) + microseconds(123456);

// Read back from the text, as the archive does: what the writer leaves out must not come back.
Json through_text(const Json& json) {
    return parse_json(write_json(json, KeyOrder::Held));
}

TEST(RecordJson, ReadingComesBackWithItsRawAnswerAndItsGaps) {
    WeatherSnapshot r = testing::sample_weather(14.1, std::nullopt);
    r.fetched_at_utc = T0;
    const std::optional<WeatherSnapshot> back = reading_from_json(through_text(reading_json(r)));
    // An ASSERT rather than an EXPECT, since it leaves the test here if nothing came back, before
    // the lines below dereference an empty optional.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fetched_at_utc, T0);  // to the microsecond
    EXPECT_EQ(back->location_label, "Testville");
    EXPECT_EQ(back->temperature_c, 14.1);
    EXPECT_FALSE(back->windspeed_kmh);
    EXPECT_EQ(back->weathercode, 3);
    EXPECT_EQ(back->time_iso, "2024-05-01T12:30");
    ASSERT_TRUE(back->raw);
    // Both sides are dereferenced, so it is the raw answers themselves that are compared.
    EXPECT_EQ(*back->raw, *r.raw);
}

TEST(RecordJson, ForecastComesBackHourByHourAndDayByDay) {
    Forecast fc;
    fc.fetched_at_utc = T0;
    fc.lat = 51.5072;
    fc.lon = -0.1276;
    fc.utc_offset = hours(-8);
    fc.timezone_abbreviation = "PST";
    fc.hours.push_back({T0, 3.5, 40, 0.2, 61, 22.0, 41.0});
    // Zeros stand beside gaps on purpose: a measured 0.0 mm must return as 0.0, while the
    // temperature must return as no value. A writer that dropped zeros, or a reader that filled
    // gaps with zero, would fail on this hour.
    fc.hours.push_back({T0 + hours(1), std::nullopt, 0, 0.0, std::nullopt, 12.0, std::nullopt});
    fc.days.push_back({sys_days(year(2026) / December / 17), 95, 8.0, 2.0, 27.9, 100, 84.0,
                       T0 + hours(7), T0 + hours(16)});
    const std::optional<Forecast> back = forecast_from_json(through_text(forecast_json(fc)));
    ASSERT_TRUE(back);
    // The offset is negative, so a lost sign would show here.
    EXPECT_EQ(back->utc_offset, hours(-8));
    EXPECT_EQ(back->timezone_abbreviation, "PST");
    ASSERT_EQ(back->hours.size(), 2u);
    EXPECT_EQ(back->hours[0].weather_code, 61);
    EXPECT_EQ(back->hours[0].gusts_kmh, 41.0);
    EXPECT_FALSE(back->hours[1].temperature_c);
    EXPECT_EQ(back->hours[1].precipitation_mm, 0.0);
    EXPECT_EQ(back->hours[1].time_utc, T0 + hours(1));
    ASSERT_EQ(back->days.size(), 1u);
    EXPECT_EQ(back->days[0].date, sys_days(year(2026) / December / 17));
    EXPECT_EQ(back->days[0].sunset_utc, T0 + hours(16));
    EXPECT_EQ(back->days[0].precipitation_probability_max, 100);
}

TEST(RecordJson, AirAndWarningsComeBack) {
    AirQuality air;
    air.fetched_at_utc = T0;
    air.lat = 37.7749;
    air.lon = -122.4194;
    air.us_aqi = 162;
    air.uv_index = 9.5;
    air.hours.push_back({T0, 9.5, std::nullopt});
    const std::optional<AirQuality> air_back = air_from_json(through_text(air_json(air)));
    ASSERT_TRUE(air_back);
    EXPECT_EQ(air_back->us_aqi, 162);
    EXPECT_FALSE(air_back->pm10);
    ASSERT_EQ(air_back->hours.size(), 1u);
    EXPECT_FALSE(air_back->hours[0].us_aqi);

    OfficialWarning w;
    w.id = "urn:oid:2.49.0.1.840.0.1";
    w.event = "Flash Flood Warning";
    w.severity = Severity::Severe;
    w.description = "Heavy rain.\nMove to higher ground.";
    w.expires = OfficialTime{T0 + hours(3), hours(-8)};
    w.references = {"urn:oid:earlier"};
    w.rings = {{{37.7, -122.5}, {37.8, -122.4}, {37.7, -122.3}}};
    // The warning is copied into this result, so changing w further down leaves this one without a
    // source.
    const WarningsResult heard{37.7749, -122.4194, Coverage::Covered, std::vector{w}, "", T0};
    const std::optional<WarningsResult> back =
        warnings_from_json(through_text(warnings_json(heard)));
    ASSERT_TRUE(back && back->warnings);
    ASSERT_EQ(back->warnings->size(), 1u);
    // Compares the whole warning at once, through its own equality operator, instead of field by
    // field.
    EXPECT_EQ(back->warnings->front(), w);
    EXPECT_EQ(back->coverage, Coverage::Covered);
    EXPECT_TRUE(back->sources.empty());
    // One heard from the alert server keeps where, and the sources of its country.
    w.source = "alerts.kde.org";
    WarningsResult abroad = heard;
    abroad.warnings = std::vector{w};
    abroad.sources = {"Deutscher Wetterdienst: Warnungen"};
    const std::optional<WarningsResult> from_server =
        warnings_from_json(through_text(warnings_json(abroad)));
    ASSERT_TRUE(from_server && from_server->warnings);
    EXPECT_EQ(from_server->warnings->front().source, "alerts.kde.org");
    EXPECT_EQ(from_server->sources, abroad.sources);
    // Searching for "source" also matches "sources", so this one check shows that neither key is
    // written when neither was set.
    EXPECT_EQ(write_json(warnings_json(heard), KeyOrder::Held).find("source"), std::string::npos);

    const WarningsResult outside{40.0, 10.0, Coverage::NotCovered, std::nullopt, "", T0};
    const std::optional<WarningsResult> none =
        warnings_from_json(through_text(warnings_json(outside)));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->coverage, Coverage::NotCovered);
    // Two levels of absence are kept apart: the result itself came back, with its coverage, but it
    // holds no list of warnings. An empty list would fail here.
    EXPECT_FALSE(none->warnings);
}

TEST(RecordJson, WhatIsNoRecordGivesNone) {
    // In turn: an array instead of an object, an object with no fields, a fetch time that is text
    // but no time, and a position without its longitude.
    const char* texts[] = {"[]", "{}", R"({"fetched": "yesterday", "lat": 1, "lon": 2})",
                           R"({"fetched": 1, "lat": 1})"};
    for (const char* text : texts) {
        const Json json = parse_json(text);
        EXPECT_FALSE(reading_from_json(json)) << text;
        EXPECT_FALSE(forecast_from_json(json)) << text;
        EXPECT_FALSE(air_from_json(json)) << text;
        EXPECT_FALSE(warnings_from_json(json)) << text;
    }
}

}  // namespace
}  // namespace nimbrel

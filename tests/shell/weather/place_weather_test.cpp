// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "shell/weather/place_weather.h"
#include "support/sample_records.h"

using namespace nimbrel;
using nimbrel::testing::sample_weather;

namespace {

// Drives a PlaceWeather directly, with no window, by handing it hand-built answers and reading
// back its getters. Each test makes its own object at HERE and attaches signal spies to it, so the
// counts show which part an answer was told under. The three tests cover live answers and their
// failures, values from the archive, and a move to another place. NOW is a fixed time, so nothing
// here depends on the computer's clock.
const GeoPoint HERE{51.5, -0.12};
const TimePoint NOW{std::chrono::seconds(1797000000)};

// An empty error gives an answer with a forecast, any other text gives a failed one without. The
// test reads r.error because the parameter has already been moved from by then.
ForecastResult forecast_for(GeoPoint at, std::string error = {}) {
    ForecastResult r{at.lat, at.lon, std::nullopt, std::move(error)};
    if (r.error.empty()) r.forecast = Forecast{{NOW, at.lat, at.lon, {}, "GMT"}, {}, {}};
    return r;
}

}  // namespace

class PlaceWeatherTest : public QObject {
    Q_OBJECT

  private slots:
    // Each answer for the place tells of its part; an answer for another place tells nothing.
    void answersTellOfTheirPart() {
        PlaceWeather weather(HERE);
        QSignalSpy forecast(&weather, &PlaceWeather::forecast_changed);
        QSignalSpy warnings(&weather, &PlaceWeather::warnings_changed);
        QSignalSpy air(&weather, &PlaceWeather::air_changed);
        QSignalSpy reading(&weather, &PlaceWeather::reading_changed);

        weather.take_forecast(forecast_for({1, 2}));
        QCOMPARE(forecast.count(), 0);
        weather.take_forecast(forecast_for(HERE));
        // A failure is signalled like a success, which makes the count 2, yet the forecast taken
        // just before stays readable beside the failure's text.
        weather.take_forecast(forecast_for(HERE, "timed out"));
        QCOMPARE(forecast.count(), 2);
        QVERIFY(weather.forecast() != nullptr);
        QCOMPARE(weather.forecast_failure(), std::string("timed out"));

        // An answer that the place is not covered still signals, although it leaves no warnings to
        // point to.
        weather.take_warnings({HERE.lat, HERE.lon, Coverage::NotCovered, std::nullopt, {}, NOW});
        QCOMPARE(warnings.count(), 1);
        QVERIFY(weather.warnings() == nullptr);
        weather.take_air({NAN, NAN, std::nullopt, "no thread"});  // could not tell its place
        QCOMPARE(air.count(), 1);
        weather.set_reading(sample_weather(7.0, 12.0));
        QCOMPARE(reading.count(), 1);
        QVERIFY(weather.fresh(PlacePart::Reading));
    }

    // What the archive knew stands in, part by part, and says so; the report made of it marks
    // it with its time.
    void theArchiveStandsInUntilAnAnswer() {
        PlaceWeather weather(HERE);
        QSignalSpy reading(&weather, &PlaceWeather::reading_changed);
        QSignalSpy forecast(&weather, &PlaceWeather::forecast_changed);
        // Only the reading is filled in, so only the reading's signal may fire; an empty part must
        // stay silent.
        LastKnownPlace known{HERE, sample_weather(3.0, 4.0), std::nullopt, std::nullopt,
                             std::nullopt};
        weather.take_archived(known);
        QCOMPARE(reading.count(), 1);
        QCOMPARE(forecast.count(), 0);
        QVERIFY(!weather.fresh(PlacePart::Reading));
        const PlaceReport r =
            weather.report({"Office", HERE.lat, HERE.lon}, false, nullptr, NOW, ReportOptions{});
        QCOMPARE(r.as_of.reading, known.reading->fetched_at_utc);
        QVERIFY(!r.fresh_reading);
        QVERIFY(r.reading != nullptr);
    }

    // Another place: the old one's forecast, warnings, air and coverage go, told as a move.
    void movingElsewhere() {
        PlaceWeather weather(HERE);
        weather.take_forecast(forecast_for(HERE));
        // Coverage is set straight in the memory the object hands out, so that the move has a
        // known value to reset to Unknown.
        weather.warnings_memory()->coverage.store(Coverage::Covered);
        // These spies are attached after the forecast was taken, so they count the move alone.
        QSignalSpy moved(&weather, &PlaceWeather::moved);
        QSignalSpy forecast(&weather, &PlaceWeather::forecast_changed);
        weather.move_to({40, 10});
        QCOMPARE(moved.count(), 1);
        QCOMPARE(forecast.count(), 0);
        QVERIFY(weather.forecast() == nullptr);
        QCOMPARE(weather.coverage(), Coverage::Unknown);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(weather.place(), (GeoPoint{40, 10}));
    }
};

QTEST_GUILESS_MAIN(PlaceWeatherTest)
#include "place_weather_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QTest>

#include "shell/places/other_places.h"
#include "shell/places/place_focus.h"
#include "shell/places/place_reports.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"
#include "support/fixtures.h"
#include "support/sample_records.h"
#include "support/temp_dir.h"

using namespace nimbrel;
using namespace std::chrono_literals;
using nimbrel::testing::sample_weather;

namespace {

const TimePoint NOON = TimePoint(std::chrono::sys_days(std::chrono::year(2027) / 1 / 4)) + 12h;

// The owners of the places, on a configuration with two places beside the watched one and a
// clock of the test's.
struct Places {
    testing::TempDir dir;
    SaveQueue saves;
    std::shared_ptr<TimePoint> now = std::make_shared<TimePoint>(NOON);
    SettingsModel settings{[this] {
                               testing::write_bytes(dir / "config.json",
                                                    R"({"places": [
                                   {"label": "Office", "lat": 51.5, "lon": -0.12},
                                   {"label": "Zurich", "lat": 47.37, "lon": 8.54}]})");
                               return dir / "config.json";
                           }(),
                           saves};
    PlaceWeather watched{{settings.values().lat, settings.values().lon}};
    OtherPlaces others;
    QuakeWatch quakes{nullptr, 0ms};
    PlaceFocus focus{settings, others, watched};
    PlaceReports reports{settings, watched, others, quakes, [clock = now] { return *clock; }};

    Places() {
        others.follow(settings.places());
        QObject::connect(&settings, &SettingsModel::places_changed, &others,
                         [this] { others.follow(settings.places()); });
    }
};

OfficialWarning warning_ending(TimePoint end) {
    OfficialWarning w;
    w.id = "urn:test:flood";
    w.event = "Flood Warning";
    w.status = "Actual";
    w.message_type = "Alert";
    w.severity = Severity::Severe;
    w.ends = OfficialTime{end};
    return w;
}

}  // namespace

class PlacesOwnersTest : public QObject {
    Q_OBJECT

  private slots:
    // The places beside the watched one follow the list: a place kept keeps its weather, and
    // the readings of one request go each to its own place.
    void theListAndItsReadings() {
        Places p;
        QCOMPARE(p.others.size(), std::size_t{2});
        PlaceWeather* office = &p.others.weather(0);
        p.others.take_readings(
            {p.settings.places(), {sample_weather(7.0, 3.0), sample_weather(-2.0, 5.0)}, {}});
        QCOMPARE(p.others.weather(1).reading()->temperature_c, std::optional(-2.0));
        p.settings.move_place(1, -1);  // Zurich first
        QCOMPARE(&p.others.weather(1), office);
        QCOMPARE(p.others.weather(0).reading()->temperature_c, std::optional(-2.0));
    }

    // Which place each tab speaks of: a chooser's row, the watched place again when the place
    // leaves the list, and the watched place measured from once it moves.
    void eachTabsPlace() {
        Places p;
        QSignalSpy viewed(&p.focus, &PlaceFocus::viewed_changed);
        QSignalSpy measured(&p.focus, &PlaceFocus::measured_from_changed);
        const auto [labels, row] = p.focus.choices(std::nullopt);
        QCOMPARE(labels, (QStringList{"SF Bay (Default)", "Office", "Zurich"}));
        QCOMPARE(row, 0);

        p.focus.view_row(2);
        p.focus.measure_from_row(1);
        QCOMPARE(p.focus.shown_place().label, std::string("Zurich"));
        QCOMPARE(&p.focus.shown_weather(), &p.others.weather(1));
        QCOMPARE(p.focus.quake_place().label, std::string("Office"));
        QCOMPARE(p.focus.choices(p.focus.viewed()).second, 2);
        QVERIFY(!p.focus.place_at_row(3));

        p.settings.remove_place(1);  // Zurich goes: the Weather tab shows the watched place
        QVERIFY(!p.focus.viewed());
        QCOMPARE(&p.focus.shown_weather(), &p.watched);
        QCOMPARE(viewed.count(), 2);
        p.settings.apply_location("Elsewhere", 10, 20);
        QVERIFY(!p.focus.measured_from());
        QCOMPARE(measured.count(), 2);
    }

    // Every place's report, the watched one first; time alone moves them on at the hour or
    // when a warning in force ends first.
    void reportsAndTheirTime() {
        Places p;
        const std::vector<PlaceReport> all = p.reports.all();
        QCOMPARE(all.size(), std::size_t{3});
        QVERIFY(all.front().watched);
        QCOMPARE(all.at(2).place.label, std::string("Zurich"));
        QCOMPARE(p.reports.surveys().size(), std::size_t{3});
        QVERIFY(p.reports.surveys().front() == nullptr);  // no result yet

        QSignalSpy moved_on(&p.reports, &PlaceReports::moved_on);
        p.others.weather(1).take_warnings(
            {47.37, 8.54, Coverage::Covered, std::vector{warning_ending(NOON + 20min)}, {}, NOON});
        QCOMPARE(p.reports.of(p.others.weather(1)).warnings->size(), std::size_t{1});
        *p.now = NOON + 19min;
        p.reports.tick();
        QCOMPARE(moved_on.count(), 0);
        *p.now = NOON + 20min;
        p.reports.tick();
        QCOMPARE(moved_on.count(), 1);
        QVERIFY(p.reports.of(p.others.weather(1)).warnings->empty());
        *p.now = NOON + 61min;
        p.reports.tick();
        QCOMPARE(moved_on.count(), 2);
    }
};

QTEST_GUILESS_MAIN(PlacesOwnersTest)
#include "places_owners_test.moc"

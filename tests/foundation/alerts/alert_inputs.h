// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/alerts/alerts_now.h"

// Inputs of the alert rules made by hand: a watched place by the bay and its reports.
namespace nimbrel::testing_alerts {

inline const GeoPoint BAY{37.7749, -122.4194};
inline const GeoPoint COAST{38.1, -122.57};
inline const TimePoint WHEN{std::chrono::seconds(1714566896)};

inline QuakeEvent quake_near(GeoPoint at, double mag, const std::string& id) {
    return QuakeEvent{WHEN, mag, "near " + id, 10.0, at.lat, at.lon, "https://quakes.test/" + id};
}

inline OfficialWarning severe(const std::string& id) {
    OfficialWarning w;
    w.id = id;
    w.event = "Flood Warning";
    w.severity = Severity::Severe;
    w.headline = "Rivers rising";
    return w;
}

// The reports and the surveys of the feed's result at each place, as the monitor hands them on.
struct Inputs {
    explicit Inputs(std::vector<QuakeEvent> events)
        : quakes(std::make_shared<const std::vector<QuakeEvent>>(std::move(events))) {
        add_place("SF Bay (Default)", BAY);
        reports.front().watched = true;
    }

    void add_place(const std::string& label, GeoPoint at) {
        PlaceReport r;
        r.place = {label, at.lat, at.lon};
        r.at = WHEN;
        reports.push_back(r);
        surveys.push_back(survey_quakes(*quakes, at));
    }
    void windy(double kmh) {
        auto reading = std::make_shared<WeatherSnapshot>(
            WeatherSnapshot{WHEN, "Testville", BAY.lat, BAY.lon, 12.0, kmh});
        reports.front().reading = reading;
        reports.front().fresh_reading = true;
    }
    AlertInputs get() const {
        AlertInputs in{quakes, quakes_heard, reports, {}};
        for (const QuakeSurvey& s : surveys) in.surveys.push_back(&s);
        return in;
    }

    std::shared_ptr<const std::vector<QuakeEvent>> quakes;
    bool quakes_heard = true;
    std::vector<PlaceReport> reports;
    std::vector<QuakeSurvey> surveys;
};

}  // namespace nimbrel::testing_alerts

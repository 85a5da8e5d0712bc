// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/archive/archive.h"
#include "foundation/geo/geo.h"
#include "foundation/places/places.h"
#include "foundation/quakes/shaking.h"
#include "foundation/records.h"
#include "foundation/text/units.h"
#include "foundation/warnings/official_warning.h"
#include "foundation/weather/air_quality.h"
#include "foundation/weather/forecast.h"

namespace nimbrel {

// The parts of what is known of a place's weather, each fetched on its own.
enum class PlacePart { Reading, Forecast, Warnings, Air };

// When each part that the archive stands in for was fetched; none for a part that is this run's
// answer, or not known at all.
struct PartsAsOf {
    std::optional<TimePoint> reading;
    std::optional<TimePoint> forecast;
    std::optional<TimePoint> warnings;
    std::optional<TimePoint> air;
};

// What is held of one place's weather: the latest reading, the last good forecast, list of
// official warnings and air, why the newest fetch of each failed, and which of them the archive
// stands in for until this run's first answer. Each part is shared, not copied, with every
// report made of it. The operations say whether the part changed.
class PlaceConditions {
  public:
    explicit PlaceConditions(GeoPoint place) : place_(place) {}

    GeoPoint place() const { return place_; }
    const std::shared_ptr<const WeatherSnapshot>& reading() const { return reading_; }
    const std::shared_ptr<const Forecast>& forecast() const { return forecast_; }
    const std::string& forecast_failure() const { return forecast_failure_; }
    // The last good list of warnings as heard (with what has ended since), and when it came.
    const std::shared_ptr<const std::vector<OfficialWarning>>& warnings() const {
        return warnings_;
    }
    // Those of them in force at `now`, most severe first (warnings_in_force); none before the
    // first list.
    std::shared_ptr<const std::vector<OfficialWarning>> warnings_in_force_at(TimePoint now) const;
    TimePoint warnings_as_of() const { return warnings_as_of_; }
    const std::string& warnings_failure() const { return warnings_failure_; }
    const std::shared_ptr<const AirQuality>& air() const { return air_; }
    const std::string& air_failure() const { return air_failure_; }
    // What the alert server last said of the place's country: its sources operating, or the
    // country's name when none is.
    const std::vector<std::string>& warning_sources() const { return warning_sources_; }
    const std::string& uncovered_country() const { return uncovered_country_; }

    PartsAsOf archived_as_of() const;
    // Whether the part is held and is this run's answer: what the alerts weigh.
    bool fresh(PlacePart part) const;

    void set_reading(WeatherSnapshot reading);
    // A forecast, or why there is none; a failure keeps the last good forecast. An answer for
    // another place (asked for before the place changed) is dropped: false.
    bool take_forecast(ForecastResult result);
    // The same for the warnings (a place no service covers holds no list) and the air.
    bool take_warnings(WarningsResult result);
    bool take_air(AirResult result);
    // What the archive last knew of the place, for each part this run has no answer of yet; a
    // list of warnings only while the place is not known to lie outside every service. Returns
    // the parts taken.
    std::vector<PlacePart> take_archived(const LastKnownPlace& known, bool not_covered);
    // Another place: its forecast, warnings and air are not this place's.
    void move_to(GeoPoint place);

  private:
    GeoPoint place_;
    std::shared_ptr<const WeatherSnapshot> reading_;
    std::shared_ptr<const Forecast> forecast_;
    std::string forecast_failure_;
    std::shared_ptr<const std::vector<OfficialWarning>> warnings_;
    TimePoint warnings_as_of_{};
    std::string warnings_failure_;
    std::vector<std::string> warning_sources_;
    std::string uncovered_country_;
    std::shared_ptr<const AirQuality> air_;
    std::string air_failure_;
    // Which parts came from the archive.
    struct Archived {
        bool reading = false;
        bool forecast = false;
        bool warnings = false;
        bool air = false;
    };
    Archived archived_;
    // The warnings in force as last worked out: every report of every place, and the time the
    // next one ends, ask for them on each answer of any place, and they change only when the
    // list does or when one ends. Held for the list `of`, at any instant in [from, until).
    struct InForce {
        std::shared_ptr<const std::vector<OfficialWarning>> of;
        TimePoint from{};
        TimePoint until{};
        std::shared_ptr<const std::vector<OfficialWarning>> warnings;
    };
    mutable InForce in_force_;  // a memo of what the list held says
};

// How the lines of what lies ahead are written, as the user chose: the units, and whether the
// forecast's strong gusts and the air's warning are given at all.
struct ReportOptions {
    Units units;
    bool wind_ahead = true;
    bool air_ahead = true;
};

// All that is known of one place at an instant: what the Overview's Places card, the Weather
// tab, the tray and the alerts read, so that none of them puts it together again.
struct PlaceReport {
    SavedPlace place;
    bool watched = false;
    TimePoint at{};
    std::shared_ptr<const WeatherSnapshot> reading;
    std::shared_ptr<const Forecast> forecast;
    std::string forecast_failure;
    Coverage coverage = Coverage::Unknown;
    // The warnings in force at `at`, most severe first; none before the first list, and none
    // where no service covers the place. Shared with the place's other reports, not copied.
    std::shared_ptr<const std::vector<OfficialWarning>> warnings;
    TimePoint warnings_as_of{};
    std::string warnings_failure;
    // The alert server's sources for the place's country, or the country none covers.
    std::vector<std::string> warning_sources;
    std::string uncovered_country;
    std::shared_ptr<const AirQuality> air;
    std::string air_failure;
    // The forecast's strong gusts ahead and the warning of the air and the sun for the hours
    // ahead, as their lines say them; empty for none, and when the user asked for none.
    std::string wind_ahead;
    std::string air_ahead;
    // The strongest shaking expected there from this run's result of the feed, once one came.
    bool quakes_known = false;
    std::optional<ShakingAt> strongest_shaking;
    // How old each part is, where the archive stands in for it.
    PartsAsOf as_of;
    // The parts that are this run's answers.
    bool fresh_reading = false;
    bool fresh_forecast = false;
    bool fresh_warnings = false;
    bool fresh_air = false;
};

// The report of a place from what is held of it, as of `now`. `survey` is the feed's result's
// survey for the place; null before any result is known.
PlaceReport make_report(const SavedPlace& place, bool watched, const PlaceConditions& held,
                        Coverage coverage, const QuakeSurvey* survey, TimePoint now,
                        const ReportOptions& options);

// What the Weather tab's warnings card and the Overview's warnings line say of a report: where
// the list stands, the warnings themselves, and the line's tone (nothing heard yet or no service
// there, the newest fetch failed with no list to show, none in force, or the gravest's severity).
struct WarningsStatus {
    enum class Tone { Muted, Failed, Clear, Gravest };
    std::string status;
    std::string line;
    // "Warnings from ...": the sources the alert server gathers there; empty elsewhere.
    std::string sources;
    bool failed = false;
    Tone tone = Tone::Muted;
    Severity gravest = Severity::Unknown;
};
WarningsStatus warnings_status(const PlaceReport& r);
// The Places card's line of the shaking there: "--" before the first result, "none felt", or
// the strongest ("IV (light)").
std::string shaking_status(const PlaceReport& r);
// The Overview's air line: the air and the sun now, why they are not known, or "Air: --".
std::string air_status(const PlaceReport& r);
// The Overview's outlook for the next 24 hours, in `units`; "Next 24 h: --" without a forecast.
std::string outlook_status(const PlaceReport& r, const Units& units);

// When a report of these conditions would say otherwise with time alone, after `now`: the next
// whole hour (the forecast and the air move on), or the end of the first warning in force
// before it.
TimePoint next_change(const PlaceConditions& held, TimePoint now);

}  // namespace nimbrel

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTabWidget>

#include "foundation/quakes/event_page.h"
#include "foundation/text/values.h"
#include "shell/alerts/alert_notifications.h"
#include "shell/app/nimbrel_app.h"
#include "shell/desktop/tray.h"
#include "shell/places/other_places.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"
#include "views/map_tab.h"
#include "views/overview_tab.h"
#include "views/warnings_panel.h"
#include "views/weather_tab.h"
#include "widgets/clipboard.h"
#include "widgets/dialogs.h"
#include "widgets/qt_text.h"
#include "widgets/theme.h"

namespace nimbrel {

// Carries official warnings and air quality from the feeds to the screen, the map, the tray and
// the notifications. Arriving results go into weather_, whose change signals run _show_warnings or
// _show_air; a change of the warning options runs both. Each of these rebuilds its output from the
// current state and the clock, so it can be called again at any time. The weather tab may show
// another place, while the Overview, the map and the notifications stay with the place held in
// weather_. Warning pages open only after their address passes a host check.
void NimbrelApp::connect_warnings() {
    connect(feeds_, &FeedScheduler::warnings_arrived, weather_, &PlaceWeather::take_warnings);
    connect(feeds_, &FeedScheduler::air_arrived, weather_, &PlaceWeather::take_air);
    connect(weather_, &PlaceWeather::warnings_changed, this, &NimbrelApp::_show_warnings);
    connect(weather_, &PlaceWeather::air_changed, this, &NimbrelApp::_show_air);
    connect(settings_, &SettingsModel::warning_options_changed, this, [this] {
        _show_warnings();
        _show_air();
    });
    WarningsPanel* panel = tab_weather_->warnings_panel();
    // The selection is looked up at the click, not when the signal is connected, and may be null
    // when no warning is selected.
    connect(panel, &WarningsPanel::copy_requested, this, [this, panel] {
        if (const OfficialWarning* w = panel->selected())
            copy_to_clipboard(qtext(warning_plain_text(*w)));
    });
    connect(panel, &WarningsPanel::open_requested, this, [this, panel] {
        if (const OfficialWarning* w = panel->selected()) _open_warning_page(*w);
    });
}

void NimbrelApp::_show_warnings() {
    const TimePoint now = env_.clock();
    const Settings& s = settings_->values();
    // No answer yet counts as an empty list here; the branches below tell the two apart by asking
    // weather_->warnings() again. The result is kept in a member, and the map, the notifications
    // and the next end time below all work from it.
    warnings_in_force_ =
        warnings_in_force(weather_->warnings().value_or(std::vector<OfficialWarning>{}), now);
    // The card says where the list stands; the Overview names the warnings themselves.
    std::string status;
    std::string line;
    const char* color = C_MUTED;
    const Coverage coverage = weather_->coverage();
    // Coverage is tested first: where the service does not reach, neither waiting nor a fetch
    // failure would be a useful message.
    if (coverage == Coverage::NotCovered) {
        status = line = not_covered_text(s.location_label);
    } else if (!weather_->warnings()) {
        // Without a list, an empty failure text means that no fetch has failed so far, so the text
        // says waiting. Only a real failure turns the line to the warning color.
        status = line = weather_->warnings_failure().empty()
                            ? std::string("Warnings: waiting for the service")
                            : "Warnings unavailable: " + weather_->warnings_failure();
        if (!weather_->warnings_failure().empty()) color = C_WARN;
    } else {
        // One warning gives "1 warning in force", two give "2 warnings in force".
        status =
            warnings_in_force_.empty()
                ? NO_WARNINGS_TEXT
                : std::to_string(warnings_in_force_.size()) +
                      (warnings_in_force_.size() == 1 ? " warning in force" : " warnings in force");
        // A failed fetch leaves the last good list in place, so the card gives both the failure
        // and the age of the list. With two in force and the failure "timeout" it reads "Warnings
        // unavailable: timeout. As of", then the time, then ": 2 warnings in force".
        if (!weather_->warnings_failure().empty())
            status = "Warnings unavailable: " + weather_->warnings_failure() + ". As of " +
                     fmt_ts(weather_->warnings_as_of()) + ": " + status;
        line = warnings_in_force_.empty() ? std::string(NO_WARNINGS_TEXT)
                                          : warnings_line(warnings_in_force_);
        // The first warning alone gives the color, so the order in which warnings_in_force returns
        // them matters.
        color = warnings_in_force_.empty() ? C_GOOD
                                           : severity_color(warnings_in_force_.front().severity);
    }
    tab_overview_->show_warnings(line, color);
    // The other place's list stays local. Writing it to warnings_in_force_ would put that place's
    // warnings on the map and into the notifications.
    if (const PlaceWeather* other = _viewed_other()) {
        // The card shows another place's warnings, in the same words.
        const std::vector<OfficialWarning> its_in_force =
            warnings_in_force(other->warnings().value_or(std::vector<OfficialWarning>{}), now);
        std::string its_status;
        if (other->coverage() == Coverage::NotCovered)
            its_status = not_covered_text(viewed_->label);
        else if (!other->warnings())
            its_status = other->warnings_failure().empty()
                             ? std::string("Warnings: waiting for the service")
                             : "Warnings unavailable: " + other->warnings_failure();
        else
            its_status =
                its_in_force.empty()
                    ? std::string(NO_WARNINGS_TEXT)
                    : std::to_string(its_in_force.size()) +
                          (its_in_force.size() == 1 ? " warning in force" : " warnings in force");
        tab_weather_->show_warnings(its_status, !other->warnings_failure().empty(), its_in_force);
    } else {
        tab_weather_->show_warnings(status, !weather_->warnings_failure().empty(),
                                    warnings_in_force_);
    }
    // A warning without rings has no outline to draw, so it is left off the map but still counts
    // in the texts.
    std::vector<WarningArea> areas;
    for (const OfficialWarning& w : warnings_in_force_)
        if (!w.rings.empty())
            areas.push_back({w.rings, QColor(severity_color(w.severity)), qtext(w.event)});
    tab_map_->show_warning_areas(std::move(areas));
    // A list that comes from the archive is shown but not notified, as it is no answer of this
    // run.
    if (!weather_->archived_as_of().warnings)
        notifications_->update_warnings(warnings_in_force_, s);
    // What is in force changes again when the first of them ends.
    next_warning_end_.reset();
    // Finds the earliest end; warnings without one are passed over. With ends at 18:00, none and
    // 15:00, the result is 15:00. If none has an end, next_warning_end_ stays empty.
    for (const OfficialWarning& w : warnings_in_force_)
        if (const auto end = warning_end(w);
            end && (!next_warning_end_ || end->utc < *next_warning_end_))
            next_warning_end_ = end->utc;
    _update_tray();
}

void NimbrelApp::_show_air() {
    const TimePoint now = env_.clock();
    // Remembers the hour this display was made for: at 14:37 it holds 14:00.
    air_hour_ = std::chrono::floor<std::chrono::hours>(now);
    const std::optional<AirQuality>& air = weather_->air();
    const Settings& s = settings_->values();
    // With the option off or no air data the text is empty, which stands for no warning in all the
    // calls below.
    const std::string warning = air && s.warn_air ? air_ahead_text(*air, now) : std::string();
    if (const PlaceWeather* other = _viewed_other()) {
        const std::string its_warning =
            other->air() && s.warn_air ? air_ahead_text(*other->air(), now) : std::string();
        tab_weather_->show_air(other->air(), other->air_failure(), its_warning, now);
    } else {
        tab_weather_->show_air(air, weather_->air_failure(), warning, now);
    }
    std::string line = air ? air_line(*air, now) : std::string("Air: --");
    // The failure replaces the line only when there is no data at all. Air kept from an earlier
    // fetch goes on being shown on the Overview after a failed one.
    if (!air && !weather_->air_failure().empty())
        line = "Air quality unavailable: " + weather_->air_failure();
    tab_overview_->show_air(line, warning);
    // Archived air is not notified. With the option off the update runs all the same and passes
    // the empty text, so the notifications learn that no air warning holds.
    if (weather_->fresh_air() || !s.warn_air) notifications_->update_air(warning, s);
}

void NimbrelApp::_open_warning_page(const OfficialWarning& w) {
    // The address that gets opened is the one returned by this check, not w.page itself. An empty
    // result means that the page is not on the permitted host, and the user is shown the address
    // instead.
    const std::optional<std::string> address = page_address_on(w.page, WARNING_PAGE_HOST);
    if (!address) {
        env_.dialogs->information(this, "Open Warning Page",
                                  qtext("Only pages on " + std::string(WARNING_PAGE_HOST) +
                                        " are opened. This warning's address is not:\n" + w.page));
        return;
    }
    if (const QString failure = env_.open_on_desktop(qtext(*address)); !failure.isEmpty())
        env_.dialogs->error(this, "Open Warning Page Failed", failure);
}

}  // namespace nimbrel

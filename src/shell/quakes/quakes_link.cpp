// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/quakes/quakes_link.h"

#include <QDateTime>
#include <QDir>
#include <QFutureWatcher>
#include <QStandardPaths>
#include <QTabWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <numeric>

#include "foundation/archive/archive.h"
#include "foundation/files/file_io.h"
#include "foundation/quakes/event_export.h"
#include "foundation/quakes/event_page.h"
#include "foundation/quakes/shaking.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "shell/app/app_core.h"
#include "shell/app/feed_plan.h"
#include "shell/archive/archive_watch.h"
#include "shell/places/place_focus.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "views/map_tab.h"
#include "views/overview_tab.h"
#include "views/quake_table_model.h"
#include "views/quakes_tab.h"
#include "widgets/clipboard.h"
#include "widgets/qt_text.h"
#include "widgets/step_field.h"

namespace nimbrel {

// A page of the archive fills the table, no more.
static_assert(ARCHIVE_PAGE_EVENTS == QuakeTableModel::MAX_ROWS);

namespace {

// Whether an event at this place in the shown list has a row in the table, which lists the
// first of them; one beyond is the map's alone.
bool in_table(std::optional<std::size_t> shown) {
    return shown && *shown < static_cast<std::size_t>(QuakeTableModel::MAX_ROWS);
}

}  // namespace

QuakesLink::QuakesLink(AppCore& core, const Tabs& tabs)
    : QObject(tabs.window), core_(core), tabs_(tabs) {
    connect_tab();
    connect_map();
    const QuakeWatch& quakes = core.quakes();
    connect(&quakes, &QuakeWatch::result_changed, this, &QuakesLink::show_result);
    connect(&quakes, &QuakeWatch::arrangement_changed, this, &QuakesLink::_show_quakes);
    connect(&quakes, &QuakeWatch::selection_changed, this, &QuakesLink::show_quake_selection);
    connect(tabs.notebook, &QTabWidget::currentChanged, this, &QuakesLink::_catch_up_quake_views);

    const SettingsModel& settings = core.settings();
    connect(&settings, &SettingsModel::threshold_changed, this, [this] {
        const double magnitude = core_.settings().values().mag_alert_threshold;
        tabs_.quakes->show_threshold(magnitude);
        tabs_.map->show_threshold(magnitude);
    });
    connect(&settings, &SettingsModel::location_changed, this, &QuakesLink::_show_shaking_here);
    connect(&settings, &SettingsModel::units_changed, this, [this] {
        tabs_.map->show_distance_unit(units_of(core_.settings().values()).distance);
        _show_shaking_here();
    });
    const PlaceFocus& focus = core.focus();
    connect(&focus, &PlaceFocus::measured_from_changed, this,
            &QuakesLink::_measure_quakes_from_place);
    connect(&focus, &PlaceFocus::choices_changed, this, [this] {
        show_place_choices();
        show_map_places();
    });

    const Settings& s = settings.values();
    tabs_.map->show_location({s.lat, s.lon}, qtext(s.location_label));
    tabs_.map->show_distance_unit(units_of(s).distance);
    tabs_.map->show_threshold(s.mag_alert_threshold);
    show_place_choices();
    show_map_places();
}

void QuakesLink::connect_tab() {
    QuakesTab* tab = tabs_.quakes;
    connect(tab, &QuakesTab::refresh_requested, &core_.plan(), &FeedPlan::_trigger_fetch_quakes);
    connect(tab, &QuakesTab::copy_url_requested, this, &QuakesLink::_copy_selected_quake_url);
    connect(tab, &QuakesTab::open_requested, this, &QuakesLink::_open_selected_quake_page);
    connect(tab, &QuakesTab::threshold_stepped, this, &QuakesLink::_on_mag_threshold_change);
    connect(tab, &QuakesTab::selection_changed, this, &QuakesLink::_on_quake_select);
    connect(tab, &QuakesTab::feed_chosen, this, [this, tab] {
        Settings feed = core_.settings().values();
        feed.quake_feed = tab->feed();
        core_.settings().set(feed);
        Settings archive = core_.settings().values();
        archive.quake_archive = tab->archive_chosen();
        core_.settings().set(archive);
    });
    connect(tab, &QuakesTab::order_chosen, this,
            [this, tab] { core_.quakes().set_order(tab->order()); });
    connect(tab, &QuakesTab::filter_changed, this,
            [this, tab] { core_.quakes().set_filter(tab->filter()); });
    connect(tab, &QuakesTab::place_chosen, &core_.focus(), &PlaceFocus::measure_from_row);
    connect(tab, &QuakesTab::export_csv_requested, this, [this] { _export_events(false); });
    connect(tab, &QuakesTab::export_geojson_requested, this, [this] { _export_events(true); });
}

void QuakesLink::connect_map() {
    // The map shows the events the table shows, in the same order: an event's index there is
    // its place in the shown list.
    MapTab* map = tabs_.map;
    connect(map, &MapTab::event_chosen, this,
            [this](std::size_t index) { core_.quakes().select_shown(index); });
    connect(map, &MapTab::selection_cleared, this,
            [this] { core_.quakes().select_shown(std::nullopt); });
    connect(map, &MapTab::event_opened, this, [this](std::size_t index) {
        const ArrangedQuakes& arranged = core_.quakes().arranged();
        const std::vector<std::size_t>& shown = arranged.shown();
        if (index < shown.size()) _open_quake_page(arranged.all()[shown[index]]);
    });
}

void QuakesLink::show_result() {
    const QuakeWatch& quakes = core_.quakes();
    // While the archive is shown, the feed's result changes the Overview and the alerts only;
    // the archive is read again once the result is in it.
    if (!quakes.showing_archive()) {
        tabs_.quakes->show_fetched(qtext(fmt_ts(quakes.archived_as_of().value_or(utc_now()))));
        _show_quakes();
    }
    tabs_.overview->show_quakes(quakes.all());
    _show_shaking_here();
}

void QuakesLink::_show_quakes() {
    table_behind_ = true;
    map_behind_ = true;
    _catch_up_quake_views();
}

void QuakesLink::show_table(const QuakeWatch& quakes) {
    const ArrangedQuakes& arranged = quakes.arranged();
    // A page of the archive says how many of all pass the filter, and of how many.
    if (const auto& counts = quakes.archive_counts(); counts && quakes.showing_archive())
        tabs_.quakes->show_events(arranged.shown_events(), counts->total, counts->matching);
    else
        tabs_.quakes->show_events(arranged.shown_events(), arranged.all().size());
}

void QuakesLink::_catch_up_quake_views() {
    // Only a view in sight is given what is shown; the other is given it once brought forward.
    // A result that comes while neither is in sight (the Overview in front, as on most of a
    // console's day) is then neither arranged nor put into the table's rows, with the order by
    // the shaking here a pass over every event.
    const QWidget* in_front = tabs_.notebook->currentWidget();
    const QuakeWatch& quakes = core_.quakes();
    const std::optional<std::size_t> selected = quakes.selected_shown();
    if (table_behind_ && in_front == tabs_.quakes) {
        table_behind_ = false;
        show_table(quakes);
        tabs_.quakes->select_row(in_table(selected) ? selected : std::nullopt);
    }
    if (map_behind_ && in_front == tabs_.map) {
        map_behind_ = false;
        tabs_.map->show_events(quakes.arranged().shown_events());
        tabs_.map->select_event(selected);
    }
}

std::optional<int> QuakesLink::_selected_quake_index() const {
    // The Earthquakes tab's operations act on the selection its table shows.
    const std::optional<std::size_t> shown = core_.quakes().selected_shown();
    if (!in_table(shown)) return std::nullopt;
    return static_cast<int>(core_.quakes().arranged().shown()[*shown]);
}

void QuakesLink::_on_quake_select() {
    QuakeWatch& quakes = core_.quakes();
    if (const std::optional<int> row = tabs_.quakes->selected_row()) {
        quakes.select_shown(static_cast<std::size_t>(*row));
    } else if (in_table(quakes.selected_shown())) {
        // The table let its row go; a selection beyond its rows is the map's, and stays.
        quakes.select_shown(std::nullopt);
    }
}

void QuakesLink::show_quake_selection() {
    const QuakeWatch& quakes = core_.quakes();
    const std::optional<std::size_t> shown = quakes.selected_shown();
    // A view behind holds other events: it is given the selection once it catches up.
    if (!table_behind_) tabs_.quakes->select_row(in_table(shown) ? shown : std::nullopt);
    const QuakeEvent* selected = in_table(shown) ? quakes.selected() : nullptr;
    const SavedPlace from = core_.focus().quake_place();
    tabs_.quakes->show_selection(
        selected, selected ? shaking_details_text(*selected, from.point(), from.label) : "");
    if (!map_behind_) tabs_.map->select_event(shown);
}

void QuakesLink::_show_shaking_here() {
    const QuakeWatch& quakes = core_.quakes();
    if (!quakes.heard()) return;
    const Settings& s = core_.settings().values();
    tabs_.overview->show_shaking(strongest_shaking_line(quakes.all(),
                                                        quakes.survey_at({s.lat, s.lon}).felt_here,
                                                        s.location_label, units_of(s).distance));
}

void QuakesLink::_measure_quakes_from_place() {
    const SavedPlace from = core_.focus().quake_place();
    tabs_.map->show_location(from.point(), qtext(from.label));
    show_map_places();
    show_place_choices();
    show_quake_selection();
}

void QuakesLink::show_place_choices() {
    const auto [labels, current] = core_.focus().choices(core_.focus().measured_from());
    tabs_.quakes->show_place_choices(labels, current);
}

void QuakesLink::show_map_places() {
    const std::optional<SavedPlace>& measured_from = core_.focus().measured_from();
    std::vector<WorldMap::MapPlace> marks;
    if (measured_from) {
        const Settings& s = core_.settings().values();
        marks.push_back({{s.lat, s.lon}, qtext(s.location_label)});
    }
    for (const SavedPlace& p : core_.settings().places())
        if (!(measured_from && p == *measured_from)) marks.push_back({p.point(), qtext(p.label)});
    tabs_.map->show_other_places(std::move(marks));
}

void QuakesLink::_copy_selected_quake_url() {
    const AppEnvironment& env = core_.env();
    const std::optional<int> index = _selected_quake_index();
    if (!index) {
        env.dialogs->information(tabs_.window, "Copy URL", "No earthquake selected.");
        return;
    }
    const std::string& url = core_.quakes().arranged().all()[static_cast<std::size_t>(*index)].url;
    if (url.empty()) {
        env.dialogs->information(tabs_.window, "Copy URL", "No URL for selection.");
        return;
    }
    copy_to_clipboard(qtext(url));
    core_.log("COPY quake url -> clipboard");
}

void QuakesLink::_open_selected_quake_page() {
    const std::optional<int> index = _selected_quake_index();
    if (!index) {
        core_.env().dialogs->information(tabs_.window, "Open Event Page",
                                         "No earthquake selected.");
        return;
    }
    _open_quake_page(core_.quakes().arranged().all()[static_cast<std::size_t>(*index)]);
}

void QuakesLink::_open_quake_page(const QuakeEvent& event) {
    const AppEnvironment& env = core_.env();
    if (event.url.empty()) {
        env.dialogs->information(tabs_.window, "Open Event Page", "No URL for selection.");
        return;
    }
    const std::optional<std::string> address = event_page_address(event.url);
    if (!address) {
        env.dialogs->information(tabs_.window, "Open Event Page",
                                 qtext("Only pages on " + std::string(EVENT_PAGE_HOST) +
                                       " are opened. This event's address is not:\n" + event.url));
        return;
    }
    if (const QString failure = env.open_on_desktop(qtext(*address)); !failure.isEmpty()) {
        env.dialogs->error(tabs_.window, "Open Event Page Failed", failure);
        return;
    }
    core_.log("OPEN event page -> " + *address);
}

void QuakesLink::_on_mag_threshold_change() {
    // A step has just written a number with one digit after the point.
    const double threshold = read_decimal_field(tabs_.quakes->threshold_text())
                                 .value_or(core_.settings().values().mag_alert_threshold);
    core_.settings().set_threshold(threshold);
}

void QuakesLink::_export_events(bool geojson) {
    const AppEnvironment& env = core_.env();
    const QuakeWatch& quakes = core_.quakes();
    const ShownEvents events = quakes.arranged().shown_events();
    // The archive's view is shown a page at a time: the export takes every event of it.
    const std::optional<QuakeWatch::ArchiveCounts>& counts = quakes.archive_counts();
    const bool whole_view = quakes.showing_archive() && counts && counts->matching > events.size();
    if (events.empty()) {
        env.dialogs->information(tabs_.window, "Export Events", "No events to export.");
        return;
    }
    // Named for the day, in the user's documents, as a file one looks for later.
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath("nimbrel-events-" +
                      QDateTime::fromMSecsSinceEpoch(
                          std::chrono::floor<std::chrono::milliseconds>(env.clock())
                              .time_since_epoch()
                              .count())
                          .toLocalTime()
                          .date()
                          .toString(Qt::ISODate) +
                      (geojson ? ".geojson" : ".csv"));
    const QString path =
        geojson ? env.dialogs->save_file(
                      tabs_.window, "Export Events (GeoJSON)", "geojson",
                      {"GeoJSON files (*.geojson)", "JSON files (*.json)", "All files (*.*)"},
                      suggested)
                : env.dialogs->save_file(tabs_.window, "Export Events (CSV)", "csv",
                                         {"CSV files (*.csv)", "All files (*.*)"}, suggested);
    if (path.isEmpty()) return;
    if (!whole_view) {
        write_export(events, path, geojson);
        return;
    }
    core_.archive_watch().read_whole_view([this, path, geojson](
                                              std::shared_ptr<const std::vector<QuakeEvent>> all) {
        ShownEvents::Indices order(all->size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        write_export(ShownEvents(std::move(all),
                                 std::make_shared<const ShownEvents::Indices>(std::move(order))),
                     path, geojson);
    });
}

void QuakesLink::write_export(const ShownEvents& events, const QString& path, bool geojson) {
    // Tens of thousands of events take a moment to write out: off the UI thread, through the
    // writer that replaces a file only once the new one is whole.
    auto* writing = new QFutureWatcher<std::string>(this);
    connect(writing, &QFutureWatcher<std::string>::finished, this,
            [this, writing, path, count = events.size()] {
                writing->deleteLater();
                if (const std::string failure = writing->result(); !failure.empty()) {
                    core_.env().dialogs->error(tabs_.window, "Export Failed", qtext(failure));
                    return;
                }
                emit told("Exported " + std::to_string(count) +
                          (count == 1 ? " event to " : " events to ") +
                          QDir::toNativeSeparators(path).toStdString());
            });
    writing->setFuture(QtConcurrent::run([events, place = core_.focus().quake_place().point(),
                                          geojson, target = path.toStdString()] {
        // The CSV's line ends are RFC 4180's on every system.
        return replace_file(target, geojson ? to_platform_line_ends(events_geojson(events, place))
                                            : events_csv(events, place));
    }));
}

}  // namespace nimbrel

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QBoxLayout>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>

#include "foundation/platform/autostart.h"
#include "foundation/text/values.h"
#include "shell/alerts/channel_delivery.h"
#include "shell/app/app_core.h"
#include "shell/app/feed_plan.h"
#include "shell/app/nimbrel_app.h"
#include "shell/settings/settings_model.h"
#include "views/logs_tab.h"
#include "views/map_tab.h"
#include "views/overview_tab.h"
#include "views/quakes_tab.h"
#include "views/settings_tab.h"
#include "views/weather_tab.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/qt_text.h"
#include "widgets/steady_label.h"
#include "widgets/theme.h"

namespace nimbrel {

namespace {

// Builds the window's fixed parts: a header row with the status line and its buttons, and below it
// the notebook with its pages. The builders run from the outside in and leave what they make in
// header_ and tabs_, through which the features reach the widgets later. The page builders read
// their starting values from core_, so it has to exist before the layout is built. The shortcuts
// come after the layout, as they use the refresh button, the earthquakes page and the notebook's
// tab count and captions.
QFrame* plain_frame(QWidget* parent) {
    auto* frame = new QFrame(parent);
    set_style_name(frame, "TFrame");
    return frame;
}

// Both texts go in with a single arg() call, so a percent sign and digit inside the caption is not
// taken for a placeholder. NativeText spells the keys as the platform does: "Map" with Alt and 4
// reads "Map (Alt+4)" on Linux.
QString with_keys(const QString& what, const QKeySequence& keys) {
    return QString("%1 (%2)").arg(what, keys.toString(QKeySequence::NativeText));
}

// The desktop session starts programs from freedesktop autostart entries on Linux and the BSDs;
// other systems have ways of their own.
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
constexpr bool AUTOSTART_OFFERED = true;
#else
constexpr bool AUTOSTART_OFFERED = false;
#endif

}  // namespace

void NimbrelApp::_build_layout() {
    auto* central = plain_frame(this);
    setCentralWidget(central);
    tabs_.window = this;
    // Outer spacing: 14 around the header and the notebook, 8 between them.
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    column->addWidget(_build_header(central));
    // With the only stretch in the column, the notebook takes the height that is left, and the
    // header keeps its own.
    column->addWidget(_build_notebook(central), 1);
}

QFrame* NimbrelApp::_build_header(QWidget* parent) {
    auto* header = plain_frame(parent);
    auto* header_row = new QHBoxLayout(header);
    header_row->setContentsMargins(0, 0, 0, 0);

    auto* left = plain_frame(header);
    auto* left_column = new QVBoxLayout(left);
    left_column->setContentsMargins(0, 0, 0, 0);
    left_column->setSpacing(2);
    // Aligned left, the title keeps its natural width; the status line below is added without an
    // alignment and so fills the column.
    left_column->addWidget(make_label(APP_TITLE, left, "H1.TLabel"), 0, Qt::AlignLeft);
    // It takes the width beside the buttons, whatever it says: a line of another width would
    // otherwise lay the whole window out anew with every log line (and a long one widen it).
    header_.status_line =
        new SteadyLabel("EOC STATUS: INITIALIZING", "EOC STATUS: INITIALIZING", left);
    header_.status_line->setObjectName("status_line");
    set_style_name(header_.status_line, "Muted.TLabel");
    set_own_font(header_.status_line, FONT_UI_B);
    left_column->addWidget(header_.status_line);
    // The stretch gives spare width to the text side, which holds the buttons against the right
    // edge at their natural size.
    header_row->addWidget(left, 1);

    auto* right = plain_frame(header);
    auto* right_row = new QHBoxLayout(right);
    right_row->setContentsMargins(0, 0, 0, 0);
    // The layout's own spacing is off because the loop below puts in the gaps itself; left on, it
    // would add to them.
    right_row->setSpacing(0);
    header_row->addWidget(right, 0, Qt::AlignRight | Qt::AlignVCenter);
    // From left to right; the last one is the rightmost. Their actions are connected with the
    // features.
    header_.clear_log = make_button("Clear Log", right, "Danger.TButton", "btn_clear_log");
    header_.export_log = make_button("Export Log", right, "TButton", "btn_export_log");
    header_.fetch_all = make_button("Refresh All", right, "Accent.TButton", "btn_fetch_all");
    // A gap goes before each button, so there is one between the status text and the first button
    // too, and none after the last, which ends flush with the header.
    for (QPushButton* button : {header_.clear_log, header_.export_log, header_.fetch_all}) {
        right_row->addSpacing(8);
        right_row->addWidget(button);
    }
    return header;
}

QTabWidget* NimbrelApp::_build_notebook(QWidget* parent) {
    // Made and stored before any page, since the page builders take it from tabs_ as their parent.
    tabs_.notebook = new QTabWidget(parent);
    tabs_.notebook->setObjectName("nb");
    tabs_.notebook->tabBar()->setAccessibleName("Sections");

    // One entry per tab, in the notebook's order: the builder that makes its page, its object
    // name and its caption.
    struct PageSpec {
        QWidget* (NimbrelApp::*build)();
        const char* name;
        const char* caption;
    };
    // The order here decides each tab's index, and with it the Alt key that opens it: moving an
    // entry moves its shortcut too.
    const PageSpec pages[] = {
        {&NimbrelApp::_build_overview_tab, "tab_overview", "Overview"},
        {&NimbrelApp::_build_weather_tab, "tab_weather", "Weather"},
        {&NimbrelApp::_build_quakes_tab, "tab_quakes", "Earthquakes"},
        {&NimbrelApp::_build_map_tab, "tab_map", "Map"},
        {&NimbrelApp::_build_logs_tab, "tab_logs", "Logs"},
        {&NimbrelApp::_build_settings_tab, "tab_settings", "Settings"},
    };
    for (const PageSpec& entry : pages) {
        // A builder stores its page in tabs_ under its own type and returns the same object as a
        // plain widget, which is all the notebook needs.
        QWidget* page = (this->*entry.build)();
        page->setObjectName(entry.name);
        tabs_.notebook->addTab(page, entry.caption);
    }
    tabs_.notebook->setCurrentIndex(0);
    return tabs_.notebook;
}

QWidget* NimbrelApp::_build_overview_tab() {
    tabs_.overview =
        new OverviewTab(qtext(core_->settings().values().location_label), tabs_.notebook);
    return tabs_.overview;
}

QWidget* NimbrelApp::_build_weather_tab() {
    const Settings& s = core_->settings().values();
    tabs_.weather = new WeatherTab(s.location_label, s.lat, s.lon, tabs_.notebook);
    return tabs_.weather;
}

QWidget* NimbrelApp::_build_quakes_tab() {
    const Settings& s = core_->settings().values();
    tabs_.quakes = new QuakesTab(qtext(plain_text(s.mag_alert_threshold)), s.quake_feed,
                                 s.quake_archive, tabs_.notebook);
    return tabs_.quakes;
}

QWidget* NimbrelApp::_build_map_tab() {
    tabs_.map = new MapTab(tabs_.notebook);
    return tabs_.map;
}

QWidget* NimbrelApp::_build_logs_tab() {
    const AppEnvironment& env = core_->env();
    tabs_.logs = new LogsTab(tabs_.notebook, env.log_block_bytes, env.log_read_gate);
    tabs_.logs->load_file(env.log_path());
    return tabs_.logs;
}

QWidget* NimbrelApp::_build_settings_tab() {
    const AppEnvironment& env = core_->env();
    // The tab gets the two secrets only in masked form, never as they are held. Autostart is
    // offered when both the system has such entries and a folder for them is known; whether it is
    // on is asked of that folder, not of the settings. The designated fields have to stay in the
    // order the struct declares them.
    const SettingsPlaces places{
        .autostart = autostart_enabled(env.autostart_dir),
        .autostart_offered = AUTOSTART_OFFERED && !env.autostart_dir.empty(),
        .config_path = qtext(env.config_path().string()),
        .log_path = qtext(env.log_path().string()),
        .archive_path = qtext(env.archive_path().string()),
        .ntfy_token_masked = qtext(masked(core_->channels().secret("ntfy_token"))),
        .hook_secret_masked = qtext(masked(core_->channels().secret("hook_secret"))),
    };
    tabs_.settings = new SettingsTab(core_->settings().values(), places, tabs_.notebook);
    return tabs_.settings;
}

void NimbrelApp::_build_shortcuts() {
    // Each shortcut is a child of the window, so it goes when the window goes, and by Qt's default
    // it works while the window is active, whichever tab has the focus.
    const auto add = [this](const QKeySequence& keys, auto&& action) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, std::forward<decltype(action)>(action));
    };
    // Ends the program from the window whatever keeps it in the tray.
    add(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { _quit(); });

    // Held once, so that the key that acts and the key the button's tooltip names cannot drift
    // apart.
    const QKeySequence refresh(Qt::Key_F5);
    add(refresh, [this] { core_->plan()._trigger_fetch_all(); });
    header_.fetch_all->setToolTip(with_keys("Ask both services now", refresh));

    // The platform's own Find keys, Ctrl+F on Linux. The tab is brought forward before the filter
    // gets the focus, so that what is typed next lands in a field that can be seen.
    add(QKeySequence(QKeySequence::Find), [this] {
        tabs_.notebook->setCurrentWidget(tabs_.quakes);
        tabs_.quakes->focus_place_filter();
    });

    // Alt and the tab's number; Ctrl+Tab and Ctrl+Shift+Tab are the notebook's own.
    QTabWidget* nb = tabs_.notebook;
    // Stops at nine because the key codes run on from Key_1 only as far as Key_9; the next code is
    // no digit. Index 3 gives Alt+4.
    for (int i = 0; i < nb->count() && i < 9; ++i) {
        const QKeySequence keys(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + i));
        // The index and the pointer are captured by value: both locals are gone by the time a key
        // is pressed.
        add(keys, [nb, i] { nb->setCurrentIndex(i); });
        nb->setTabToolTip(i, with_keys(nb->tabText(i), keys));
    }
}

}  // namespace nimbrel

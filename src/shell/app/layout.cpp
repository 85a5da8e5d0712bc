// SPDX-License-Identifier: GPL-3.0-or-later
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "shell/app/nimbrel_app.h"
#include "views/logs_tab.h"
#include "views/map_tab.h"
#include "views/overview_tab.h"
#include "views/quakes_tab.h"
#include "views/settings_tab.h"
#include "views/weather_tab.h"
#include "widgets/button_row.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/steady_label.h"
#include "widgets/theme.h"

namespace nimbrel {

namespace {

QFrame* plain_frame(QWidget* parent) {
    auto* frame = new QFrame(parent);
    set_style_name(frame, "TFrame");
    return frame;
}

}  // namespace

void NimbrelApp::_build_layout() {
    auto* central = plain_frame(this);
    setCentralWidget(central);
    // Outer spacing: 14 around the header and the notebook, 8 between them.
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    column->addWidget(_build_header(central));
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
    left_column->addWidget(make_label(APP_TITLE, left, "H1.TLabel"), 0, Qt::AlignLeft);
    // It takes the width beside the buttons, whatever it says: a line of another width would
    // otherwise lay the whole window out anew with every log line (and a long one widen it).
    status_line_ = new SteadyLabel("EOC STATUS: INITIALIZING", "EOC STATUS: INITIALIZING", left);
    status_line_->setObjectName("status_line");
    set_style_name(status_line_, "Muted.TLabel");
    set_own_font(status_line_, FONT_UI_B);
    left_column->addWidget(status_line_);
    header_row->addWidget(left, 1);

    auto* right = plain_frame(header);
    auto* right_row = new QHBoxLayout(right);
    right_row->setContentsMargins(0, 0, 0, 0);
    right_row->setSpacing(0);
    header_row->addWidget(right, 0, Qt::AlignRight | Qt::AlignVCenter);

    // From left to right; the last one is the rightmost.
    const ButtonEntry<NimbrelApp> buttons[] = {
        {"Clear Log", "btn_clear_log", "Danger.TButton", &NimbrelApp::_clear_log},
        {"Export Log", "btn_export_log", "TButton", &NimbrelApp::_export_log},
        {"Refresh All", "btn_fetch_all", "Accent.TButton", &NimbrelApp::_trigger_fetch_all},
    };
    right_row->addSpacing(8);
    const auto made = add_buttons(right_row, right, this, buttons, 8);
    btn_clear_log_ = made[0];
    btn_export_log_ = made[1];
    btn_fetch_all_ = made[2];

    return header;
}

QTabWidget* NimbrelApp::_build_notebook(QWidget* parent) {
    nb_ = new QTabWidget(parent);
    nb_->setObjectName("nb");

    // One entry per tab, in the notebook's order: the builder that makes its page (and wires
    // it), its object name and its caption.
    struct PageSpec {
        QWidget* (NimbrelApp::*build)();
        const char* name;
        const char* caption;
    };
    const PageSpec pages[] = {
        {&NimbrelApp::_build_overview_tab, "tab_overview", "Overview"},
        {&NimbrelApp::_build_weather_tab, "tab_weather", "Weather"},
        {&NimbrelApp::_build_quakes_tab, "tab_quakes", "Earthquakes"},
        {&NimbrelApp::_build_map_tab, "tab_map", "Map"},
        {&NimbrelApp::_build_logs_tab, "tab_logs", "Logs"},
        {&NimbrelApp::_build_settings_tab, "tab_settings", "Settings"},
    };
    for (const PageSpec& entry : pages) {
        QWidget* page = (this->*entry.build)();
        page->setObjectName(entry.name);
        nb_->addTab(page, entry.caption);
    }
    nb_->setCurrentIndex(0);
    return nb_;
}

}  // namespace nimbrel

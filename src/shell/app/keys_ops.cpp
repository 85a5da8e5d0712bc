// SPDX-License-Identifier: GPL-3.0-or-later
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

#include "shell/app/nimbrel_app.h"
#include "views/about_box.h"
#include "views/quakes_tab.h"

namespace nimbrel {

namespace {

// Both texts go in through one arg call, so a "%1" or "%2" inside the caption is not itself
// replaced.
QString with_keys(const QString& what, const QKeySequence& keys) {
    return QString("%1 (%2)").arg(what, keys.toString(QKeySequence::NativeText));
}

}  // namespace

// Runs after the layout is built, since it uses the refresh button, the notebook and its tabs.
void NimbrelApp::_build_shortcuts() {
    const auto add = [this](const QKeySequence& keys, auto&& action) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, std::forward<decltype(action)>(action));
    };
    // Ends the program from the window whatever keeps it in the tray.
    add(QKeySequence(Qt::CTRL | Qt::Key_Q), &NimbrelApp::_quit);

    const QKeySequence refresh(Qt::Key_F5);
    add(refresh, &NimbrelApp::_trigger_fetch_all);
    btn_fetch_all_->setToolTip(with_keys("Ask both services now", refresh));

    add(QKeySequence(QKeySequence::Find), [this] {
        // The page comes up first, so that the filter is on view when asked to take the focus.
        nb_->setCurrentWidget(tab_quakes_);
        tab_quakes_->focus_place_filter();
    });

    // Alt and the tab's number; Ctrl+Tab and Ctrl+Shift+Tab are the notebook's own.
    for (int i = 0; i < nb_->count() && i < 9; ++i) {
        // The digit keys have consecutive codes: i = 3 gives Alt+4. Past nine, the sum would no
        // longer be a digit.
        const QKeySequence keys(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + i));
        add(keys, [this, i] { nb_->setCurrentIndex(i); });
        nb_->setTabToolTip(i, with_keys(nb_->tabText(i), keys));
    }
}

void NimbrelApp::_show_about() {
    // Built on the first request and kept, so the link handler is connected only once.
    if (about_ == nullptr) {
        about_ = new AboutBox(this);
        connect(about_, &AboutBox::link_activated, this, [this](const QString& url) {
            // An empty text means the page was opened.
            if (const QString failure = env_.open_on_desktop(url); !failure.isEmpty())
                env_.dialogs->error(about_, "Open Page Failed", failure);
        });
    }
    about_->show();
    // A box already open may lie behind the window; show alone would leave it there.
    about_->raise();
    about_->activateWindow();
}

}  // namespace nimbrel

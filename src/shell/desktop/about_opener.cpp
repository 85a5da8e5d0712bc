// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/desktop/about_opener.h"

#include "shell/app/app_environment.h"
#include "views/about_box.h"

namespace nimbrel {

// The window is also the QObject parent, so this object is deleted with it. The credit is kept as
// a function and asked at each showing.
AboutOpener::AboutOpener(const AppEnvironment& env, QWidget* window,
                         std::function<AlertServerCredit()> credit)
    : QObject(window), env_(env), window_(window), credit_(std::move(credit)) {}

void AboutOpener::_show_about() {
    if (about_ == nullptr) {
        about_ = new AboutBox(window_, credit_());
        // Connected only when the box is built; doing so at each showing would open a link several
        // times.
        connect(about_, &AboutBox::link_activated, this, [this](const QString& url) {
            if (const QString failure = env_.open_on_desktop(url); !failure.isEmpty())
                env_.dialogs->error(about_, "Open Page Failed", failure);
        });
    } else {
        about_->show_alert_server(credit_());
    }
    about_->show();
    // The box may already be open behind another window, where show() alone changes nothing.
    about_->raise();
    about_->activateWindow();
}

}  // namespace nimbrel

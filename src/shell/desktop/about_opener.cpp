// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/desktop/about_opener.h"

#include "shell/app/app_environment.h"
#include "views/about_box.h"

namespace nimbrel {

AboutOpener::AboutOpener(const AppEnvironment& env, QWidget* window)
    : QObject(window), env_(env), window_(window) {}

void AboutOpener::_show_about() {
    if (about_ == nullptr) {
        about_ = new AboutBox(window_);
        connect(about_, &AboutBox::link_activated, this, [this](const QString& url) {
            if (const QString failure = env_.open_on_desktop(url); !failure.isEmpty())
                env_.dialogs->error(about_, "Open Page Failed", failure);
        });
    }
    about_->show();
    about_->raise();
    about_->activateWindow();
}

}  // namespace nimbrel

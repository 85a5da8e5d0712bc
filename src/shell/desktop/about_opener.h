// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "views/about_box.h"

class QWidget;

namespace nimbrel {

class AboutBox;
class Dialogs;
struct AppEnvironment;

// "About Nimbrel", from the Settings tab and the tray's menu: one box at a time, its links handed
// to the desktop's browser.
class AboutOpener : public QObject {
    Q_OBJECT

  public:
    // `credit` says what the alert server last said of itself, each time the box is shown.
    AboutOpener(const AppEnvironment& env, QWidget* window,
                std::function<AlertServerCredit()> credit);

    void _show_about();

  private:
    const AppEnvironment& env_;
    QWidget* window_;
    std::function<AlertServerCredit()> credit_;
    QPointer<AboutBox> about_;
};

}  // namespace nimbrel

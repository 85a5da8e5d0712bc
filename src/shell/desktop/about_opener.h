// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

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
    AboutOpener(const AppEnvironment& env, QWidget* window);

    void _show_about();

  private:
    const AppEnvironment& env_;
    QWidget* window_;
    QPointer<AboutBox> about_;
};

}  // namespace nimbrel

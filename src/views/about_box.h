// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace nimbrel {

// "About Nimbrel": the version, the licence with a link to its text, the credits of the data
// shown and the project's address. A box that leaves the window usable, belongs to `owner` and
// deletes itself when closed. Links are handed on, not opened here, so the window decides how.
// The public alert server as the credits name it: its address, and its operator and privacy
// notice once the server has said them (empty until then).
struct AlertServerCredit {
    QString address;
    QString operator_name;
    QString privacy_notice;
};

class AboutBox : public QDialog {
    Q_OBJECT

  public:
    explicit AboutBox(QWidget* owner, const AlertServerCredit& server = {});
    // The credits name the server anew, as it last said of itself.
    void show_alert_server(const AlertServerCredit& server);

  signals:
    void link_activated(const QString& url);

  private:
    QLabel* text_;
};

}  // namespace nimbrel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

namespace nimbrel {

// "About Nimbrel": the version, the licence with a link to its text, the credits of the data
// shown and the project's address. A box that leaves the window usable, belongs to `owner` and
// deletes itself when closed. Links are handed on, not opened here, so the window decides how.
class AboutBox : public QDialog {
    Q_OBJECT

  public:
    explicit AboutBox(QWidget* owner);

  signals:
    void link_activated(const QString& url);
};

}  // namespace nimbrel

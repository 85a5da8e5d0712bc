// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace nimbrel {

// Every modal box and file dialog the window shows goes through here, so tests can answer them.
class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // Yes/no question, yes being the default button; true for yes.
    virtual bool question(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& title, const QString& text) = 0;
    // A save dialog that asks before replacing a file. `filters` are "Name (*.ext)" entries in
    // order; `default_suffix` is added when the typed name has none; `suggested`, when not
    // empty, is the file it starts on (its folder and name). Empty when cancelled.
    virtual QString save_file(QWidget* parent, const QString& title, const QString& default_suffix,
                              const QStringList& filters, const QString& suggested) = 0;
    // A list of rows under column headings, the first one current; the chosen row's index, or
    // nullopt when cancelled.
    virtual std::optional<int> choose_row(QWidget* parent, const QString& title,
                                          const QStringList& headings,
                                          const std::vector<QStringList>& rows) = 0;
};

// Replaces the file at `path` (chosen in a save dialog) with the text in the system's line ends;
// the earlier file stays whole until the new one is. On failure shows the reason under
// `failure_title` and returns false.
bool write_chosen_file(Dialogs& dialogs, QWidget* parent, const QString& path,
                       const std::string& text, const QString& failure_title);

class QtDialogs : public Dialogs {
  public:
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    void information(QWidget* parent, const QString& title, const QString& text) override;
    void error(QWidget* parent, const QString& title, const QString& text) override;
    QString save_file(QWidget* parent, const QString& title, const QString& default_suffix,
                      const QStringList& filters, const QString& suggested) override;
    std::optional<int> choose_row(QWidget* parent, const QString& title,
                                  const QStringList& headings,
                                  const std::vector<QStringList>& rows) override;
};

}  // namespace nimbrel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <variant>

#include "widgets/dialogs.h"

namespace nimbrel::testing {

// What a test expects the window to ask, and what the user answers.
struct ExpectQuestion {
    QString title;
    bool answer;
};
struct ExpectSave {
    QString title;
    QString path;  // empty: the user cancels
    // Runs while the dialog is "open", as the event loop would go on under a real one.
    std::function<void()> while_open = {};
};
struct ExpectError {
    QString title;
};
struct ExpectInformation {
    QString title;
};
struct ExpectChoice {
    QString title;
    std::optional<int> answer;  // nullopt: the user cancels
};
using Expectation =
    std::variant<ExpectQuestion, ExpectSave, ExpectError, ExpectInformation, ExpectChoice>;

// Answers dialogs from a script and records what was shown; a dialog that the script does not
// expect fails the running test. No real modal box ever opens.
class ScriptedDialogs : public Dialogs {
  public:
    void expect(Expectation e) { script_.push_back(std::move(e)); }
    bool all_used() const { return script_.empty(); }

    struct Shown {
        QString kind, title, text;
        QString default_suffix;
        QStringList filters;
        std::vector<QStringList> rows{};  // a chooser's rows, headings first
        QString suggested{};              // the file a save dialog starts on
    };
    std::vector<Shown> shown;

    bool question(QWidget*, const QString& title, const QString& text) override;
    void information(QWidget*, const QString& title, const QString& text) override;
    void error(QWidget*, const QString& title, const QString& text) override;
    QString save_file(QWidget*, const QString& title, const QString& default_suffix,
                      const QStringList& filters, const QString& suggested) override;
    std::optional<int> choose_row(QWidget*, const QString& title, const QStringList& headings,
                                  const std::vector<QStringList>& rows) override;

  private:
    template <typename T>
    T next(const QString& kind, const QString& title);
    std::deque<Expectation> script_;
};

}  // namespace nimbrel::testing

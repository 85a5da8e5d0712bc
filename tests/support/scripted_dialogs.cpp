// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripted_dialogs.h"

#include <QTest>

namespace nimbrel::testing {

// Each override first records its call in `shown`, then asks next() for the front of the script,
// so a dialog that fails the test is still on record. One queue serves all five kinds, which makes
// the order of expect() calls the order in which dialogs must appear.
template <typename T>
T ScriptedDialogs::next(const QString& kind, const QString& title) {
    // On a wrong kind the entry stays at the front, so later dialogs are held against it too.
    // `T{}` then answers as a refusal: false, an empty path or nullopt.
    if (script_.empty() || !std::holds_alternative<T>(script_.front())) {
        QTest::qFail(qPrintable("unexpected " + kind + " dialog: " + title), __FILE__, __LINE__);
        return T{};
    }
    T e = std::get<T>(script_.front());
    script_.pop_front();
    // A wrong title fails the test, but qFail returns, so the entry is used up and its answer
    // still given.
    if (e.title != title)
        QTest::qFail(qPrintable("dialog title " + title + ", expected " + e.title), __FILE__,
                     __LINE__);
    return e;
}

bool ScriptedDialogs::question(QWidget*, const QString& title, const QString& text) {
    shown.push_back({"question", title, text, {}, {}});
    return next<ExpectQuestion>("question", title).answer;
}

void ScriptedDialogs::information(QWidget*, const QString& title, const QString& text) {
    shown.push_back({"information", title, text, {}, {}});
    next<ExpectInformation>("information", title);
}

void ScriptedDialogs::error(QWidget*, const QString& title, const QString& text) {
    shown.push_back({"error", title, text, {}, {}});
    next<ExpectError>("error", title);
}

QString ScriptedDialogs::save_file(QWidget*, const QString& title, const QString& default_suffix,
                                   const QStringList& filters, const QString& suggested) {
    shown.push_back({"save", title, {}, default_suffix, filters, {}, suggested});
    ExpectSave e = next<ExpectSave>("save", title);
    // `e` is a copy already off the script, so the callback can raise or expect further dialogs.
    if (e.while_open) e.while_open();
    return e.path;
}

std::optional<int> ScriptedDialogs::choose_row(QWidget*, const QString& title,
                                               const QStringList& headings,
                                               const std::vector<QStringList>& rows) {
    std::vector<QStringList> table{headings};
    table.insert(table.end(), rows.begin(), rows.end());
    shown.push_back({"choice", title, {}, {}, {}, std::move(table)});
    return next<ExpectChoice>("choice", title).answer;
}

}  // namespace nimbrel::testing

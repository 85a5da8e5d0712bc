// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "widgets/step_field.h"

namespace nimbrel::testing {

// The one descendant of `root` with this objectName. A missing widget fails the running test and
// throws, which ends the test program with that failure instead of a crash on a null pointer.
template <typename T>
T* child(const QObject* root, const char* name) {
    T* found = root->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        const std::string message = std::string("no widget named ") + name;
        QTest::qFail(message.c_str(), __FILE__, __LINE__);
        throw std::runtime_error(message);
    }
    return found;
}

// The text of the label with this objectName.
inline QString label_text(const QObject* root, const char* name) {
    return child<QLabel>(root, name)->text();
}

// The colour a label's text is drawn in, its style sheet applied.
inline QColor text_colour(QLabel* label) {
    label->ensurePolished();
    return label->palette().color(QPalette::WindowText);
}

// A left click on the button with this objectName, as a user gives it.
inline void click(const QObject* root, const char* name) {
    QTest::mouseClick(child<QPushButton>(root, name), Qt::LeftButton);
}

// Replaces a field's text as a user types it. The step fields keep their text in an inner line
// edit; the entries are line edits.
inline void type_into(const QObject* root, const char* field, const QString& text) {
    QWidget* widget = child<QWidget>(root, field);
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (edit == nullptr) edit = widget->findChild<QLineEdit*>();
    edit->selectAll();
    edit->del();
    // Qt Test types ASCII keys only; other text goes in as an input method would put it.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
    if (ascii)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}

inline QString field_text(const QObject* root, const char* field) {
    QWidget* widget = child<QWidget>(root, field);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
    return qobject_cast<StepField*>(widget)->text();
}

}  // namespace nimbrel::testing

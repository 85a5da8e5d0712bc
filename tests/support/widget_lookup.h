#pragma once

#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <stdexcept>
#include <string>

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

// A left click on the button with this objectName, as a user gives it.
inline void click(const QObject* root, const char* name) {
    QTest::mouseClick(child<QPushButton>(root, name), Qt::LeftButton);
}

}  // namespace nimbrel::testing

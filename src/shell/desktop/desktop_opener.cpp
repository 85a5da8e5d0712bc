// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/desktop/desktop_opener.h"

#include <QProcess>

namespace nimbrel {

// Starts a program through a local QProcess, which the detached child outlives, and makes sure a
// failed start gives non-empty text.
QString start_detached(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (process.startDetached()) return {};
    const QString reason = process.errorString();
    return reason.isEmpty() ? QString("Could not start %1").arg(program) : reason;
}

}  // namespace nimbrel

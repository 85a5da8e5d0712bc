/*
 * Opens a path in the desktop's file browser, the way being picked at compile time: the Windows
 * branch asks QDesktopServices, the others start a helper program.
 */
#include "folder_opener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace nimbrel {

QString start_detached(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (process.startDetached()) return {};
    // An empty return means success, so an empty reason gives way to a text naming the program.
    const QString reason = process.errorString();
    return reason.isEmpty() ? QString("Could not start %1").arg(program) : reason;
}

QString open_in_file_browser(const QString& path) {
#if defined(Q_OS_WIN)
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return {};
    return QString("Windows could not open %1").arg(path);
#elif defined(Q_OS_MACOS)
    return start_detached("open", {path});
#else
    return start_detached("xdg-open", {path});
#endif
}

}  // namespace nimbrel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include "foundation/files/file_io.h"
#include "qt_text.h"
#include "row_chooser.h"

namespace nimbrel {

// Asks the user through Qt's modal boxes and dialogs, and writes a file to a path already chosen.
// The QtDialogs methods wait until the box is closed and return the answer, keeping nothing
// between calls. write_chosen_file takes an empty string from replace_file as success; other text
// is the reason, shown through whichever Dialogs it was given.
bool write_chosen_file(Dialogs& dialogs, QWidget* parent, const QString& path,
                       const std::string& text, const QString& failure_title) {
    const std::string failure = replace_file(path.toStdString(), to_platform_line_ends(text));
    if (failure.empty()) return true;
    dialogs.error(parent, failure_title, qtext(failure));
    return false;
}

// Closing the box by other means than Yes counts as no.
bool QtDialogs::question(QWidget* parent, const QString& title, const QString& text) {
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

void QtDialogs::information(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::information(parent, title, text);
}

void QtDialogs::error(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::critical(parent, title, text);
}

QString QtDialogs::save_file(QWidget* parent, const QString& title, const QString& default_suffix,
                             const QStringList& filters, const QString& suggested) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Lets the user type the name of a file that doesn't exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(default_suffix);
    dialog.setNameFilters(filters);
    if (!suggested.isEmpty()) dialog.selectFile(suggested);
    // An accepted dialog without a file gives the same empty result as a cancelled one.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<int> QtDialogs::choose_row(QWidget* parent, const QString& title,
                                         const QStringList& headings,
                                         const std::vector<QStringList>& rows) {
    RowChooser chooser(title, headings, rows, parent);
    if (chooser.exec() != QDialog::Accepted) return std::nullopt;
    // Read while the chooser still exists, as it ends with this method.
    return chooser.chosen();
}

}  // namespace nimbrel

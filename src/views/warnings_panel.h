// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <string>
#include <vector>

#include "foundation/warnings/official_warning.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace nimbrel {

// The colour a warning of the severity is shown in: Extreme and Severe in the alert colour,
// Moderate in the warning colour, the others muted.
const char* severity_color(Severity severity);

// The official warnings at the place, inside the Weather tab's card: a status line, the list
// most severe first, and the chosen warning in full (its figures, times at the place with UTC
// on hover, and its headline, description and instruction, selectable), with "Copy" and
// "Open Page" for it.
class WarningsPanel : public QFrame {
    Q_OBJECT

  public:
    explicit WarningsPanel(QWidget* parent = nullptr);

    // `status` is the first line (muted, or in the warning colour when `status_warns`). The
    // warning chosen before stays chosen while it is still in the list.
    void show_warnings(const std::string& status, bool status_warns,
                       const std::vector<OfficialWarning>& in_force);
    // The line under the status that names the sources heard there; hidden when empty.
    void show_sources(const std::string& sources);
    // The chosen warning; none when the list is empty.
    const OfficialWarning* selected() const;

  signals:
    void copy_requested();
    void open_requested();

  private:
    void show_selected();

    QLabel* status_;
    QLabel* sources_;
    bool status_warns_ = false;
    QListWidget* list_;
    QLabel* meta_;
    const char* meta_color_ = nullptr;
    QPlainTextEdit* text_;
    QPushButton* copy_;
    QPushButton* open_;
    std::vector<OfficialWarning> shown_;
};

}  // namespace nimbrel

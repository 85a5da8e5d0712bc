// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace nimbrel {

// A read-only window on the configuration as it was when opened. It belongs to `owner`, so it
// closes with the main window, and it deletes itself when closed.
class ConfigViewer : public QWidget {
    Q_OBJECT

  public:
    ConfigViewer(const QString& json_text, QWidget* owner);
};

}  // namespace nimbrel

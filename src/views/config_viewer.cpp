// SPDX-License-Identifier: GPL-3.0-or-later
#include "config_viewer.h"

#include <QGridLayout>

#include "widgets/console_text_view.h"
#include "widgets/theme.h"

namespace nimbrel {

// Without Qt::Window a widget with a parent would be drawn inside it instead of in a window of its
// own.
ConfigViewer::ConfigViewer(const QString& json_text, QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("config_viewer");
    // Closing would otherwise only hide it. It must therefore be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Config (JSON)");
    resize(760, 520);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(C_BG));
    setPalette(background);
    setAutoFillBackground(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->addWidget(make_read_only_view(this, "config_text", "Config (JSON)", json_text), 0, 0);
}

}  // namespace nimbrel

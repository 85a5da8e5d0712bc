// SPDX-License-Identifier: GPL-3.0-or-later
#include "config_viewer.h"

#include <QGridLayout>

#include "widgets/console_text_view.h"
#include "widgets/theme.h"

namespace nimbrel {

// Shows the given JSON text in one read-only view that fills its window; the Qt::Window flag makes
// it a window of its own although it has a parent.
ConfigViewer::ConfigViewer(const QString& json_text, QWidget* owner) : QWidget(owner, Qt::Window) {
    set_up_secondary_window(this, "config_viewer", "Config (JSON)");
    resize(760, 520);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->addWidget(make_read_only_view(this, "config_text", "Config (JSON)", json_text), 0, 0);
}

}  // namespace nimbrel

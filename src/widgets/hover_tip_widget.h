// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace nimbrel {

// A widget drawn by hand whose tooltip tells of what lies under the pointer (an event on the
// map, an hour of the chart).
class HoverTipWidget : public QWidget {
    Q_OBJECT

  public:
    using QWidget::QWidget;

  protected:
    // The tooltip for a point in the widget; empty where nothing is there to tell of.
    virtual QString tip_at(QPoint pos) const = 0;
    bool event(QEvent* e) override;
};

}  // namespace nimbrel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

namespace nimbrel {

// A frame whose content (a plain frame filling it) lays itself out anew without asking the
// widgets around it to do the same, unless its size hints changed. Qt otherwise passes every new
// text of a label up through every layout to the notebook, which then repaints the whole page
// and the tab bar.
class LayoutBoundary : public QFrame {
    Q_OBJECT

  public:
    explicit LayoutBoundary(QWidget* parent = nullptr);

    QFrame* content() const { return content_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QFrame* content_;
    // The hints the widgets around were last told of.
    QSize told_hint_;
    QSize told_minimum_;
};

}  // namespace nimbrel

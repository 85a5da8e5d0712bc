// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace nimbrel {

// A one-line plain-text label that, given less width than its text needs, shows what fits with
// "…" at its end and the whole text in its tooltip. Its text() is always the whole text.
class ElidingLabel : public QLabel {
    Q_OBJECT

  public:
    explicit ElidingLabel(QWidget* parent = nullptr);
    // Whether the text is cut at the width the label has now.
    bool elided() const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QRect text_room() const;
};

}  // namespace nimbrel

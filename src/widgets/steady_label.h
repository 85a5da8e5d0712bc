// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "eliding_label.h"

namespace nimbrel {

// A one-line plain-text label that takes the width its layout gives it, at least that of a sample
// text, and whose size hints are the sample's whatever it shows. Qt measures every new text of a
// label for the layouts around it (shaping the text anew); for a line that changes with every
// result or log line (the status line, a count) that was a tenth of a result's work. It paints
// its own ground (its palette's window colour, which the style sheet sets), so that a new text
// does not have every card and frame behind it painted first. A text wider than it has is cut
// with "…", the whole of it in the tooltip.
class SteadyLabel : public ElidingLabel {
    Q_OBJECT

  public:
    SteadyLabel(const QString& text, const QString& sample, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // The sample measured in the font and the margins at hand.
    QSize measured() const;

    QString sample_;
    QSize hint_;
};

}  // namespace nimbrel

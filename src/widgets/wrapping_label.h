// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace nimbrel {

// A plain-text label whose words wrap at the width its layout gives it, and which asks that
// layout for the height of every line it needs (a grid does not grow a row for a wrapped label
// on its own). Its accessible name is always its whole text.
class WrappingLabel : public QLabel {
    Q_OBJECT

  public:
    explicit WrappingLabel(const QString& text, QWidget* parent = nullptr);

    void set_text(const QString& text);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void fit_height();

    bool height_stale_ = false;
};

}  // namespace nimbrel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "plain_table.h"

#include <QHash>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QtMath>

#include "style_sheet.h"
#include "theme.h"

namespace nimbrel {

namespace {

// The space before and after a cell's text, as Qt's own item painting leaves it.
int text_margin(const QStyleOptionViewItem& option) {
    const QWidget* view = option.widget;
    return view != nullptr
               ? view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1
               : 3;
}

}  // namespace

class PlainTable::RowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style's margins are asked for again (the style sheet's rules matched anew for every
    // cell otherwise).
    void forget_margin() { margin_ = -1; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QColor ground(selected ? C_ROW_SELECTED : C_PANEL);
        painter->fillRect(option.rect, ground);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            const int margin = margin_of(option);
            const QRect room = option.rect.adjusted(margin, 0, -margin, 0);
            painter->setFont(option.font);
            const QStaticText* shown = &laid_out(text, option.font);
            if (shown->size().width() > room.width())
                shown = &laid_out(option.fontMetrics.elidedText(text, Qt::ElideRight, room.width()),
                                  option.font);
            const QVariant given = index.data(Qt::TextAlignmentRole);
            const Qt::Alignment alignment =
                given.isValid() ? given.value<Qt::Alignment>() : Qt::AlignLeft | Qt::AlignVCenter;
            const qreal spare = room.width() - shown->size().width();
            const qreal x = room.left() + (alignment & Qt::AlignRight     ? spare
                                           : alignment & Qt::AlignHCenter ? spare / 2
                                                                          : 0.0);
            const qreal y = room.top() + (room.height() - shown->size().height()) / 2;
            // A cell may name its own colour (an alert's mark); the rest take the text colour.
            const QVariant color = index.data(Qt::ForegroundRole);
            painter->setPen(color.canConvert<QBrush>() ? color.value<QBrush>().color()
                                                       : QColor(C_FG));
            painter->drawStaticText(QPointF(x, y), *shown);
        }
        if ((option.state & QStyle::State_HasFocus) && option.widget != nullptr) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = ground;
            option.widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter,
                                                  option.widget);
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        static const int row_height = table_row_height();
        const QString text = index.data(Qt::DisplayRole).toString();
        return {qCeil(laid_out(text, option.font).size().width()) + 2 * margin_of(option),
                std::max(row_height, option.fontMetrics.height())};
    }

  private:
    int margin_of(const QStyleOptionViewItem& option) const {
        if (margin_ < 0) margin_ = text_margin(option);
        return margin_;
    }

    // The cells' texts laid out once: shaping a text anew for every cell painted costs more than
    // the rest of the table's repaint. Kept for the texts met lately; the table's texts repeat
    // (magnitudes, depths, the same events in another order).
    const QStaticText& laid_out(const QString& text, const QFont& font) const {
        if (font != font_) {
            texts_.clear();
            font_ = font;
        }
        if (const auto it = texts_.constFind(text); it != texts_.cend()) return *it;
        if (texts_.size() >= MAX_LAID_OUT) texts_.clear();
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.prepare(QTransform(), font);
        return *texts_.insert(text, laid);
    }

    static constexpr qsizetype MAX_LAID_OUT = 4096;
    mutable QHash<QString, QStaticText> texts_;
    mutable QFont font_;
    mutable int margin_ = -1;
};

PlainTable::PlainTable(QWidget* parent) : QTableView(parent), delegate_(new RowDelegate(this)) {
    setItemDelegate(delegate_);
    // Every pixel of the rows' area is painted here (paintEvent), so Qt need not paint what lies
    // behind it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Tab and Shift+Tab leave the table for the next control, as in every desktop list; the
    // arrow keys move inside it.
    setTabKeyNavigation(false);
}

void PlainTable::change_moving_rows_down(int rows, const std::function<void()>& change) {
    QWidget* port = viewport();
    if (rows <= 0 || !port->isVisible() || port->testAttribute(Qt::WA_UpdatesDisabled)) {
        change();
        return;
    }
    // The view's own repaint of what changed is held back by the attribute alone (enabling
    // updates again would ask for a repaint of everything), and the pixels moved instead; the
    // rows uncovered at the top are then painted. Rows added or removed lay the view out anew,
    // which is done here, while held back, rather than at the next pass of the event loop; one
    // that scrolls the view meanwhile has it painted whole.
    const int scrolled = verticalScrollBar()->value();
    port->setAttribute(Qt::WA_UpdatesDisabled, true);
    change();
    executeDelayedItemsLayout();
    port->setAttribute(Qt::WA_UpdatesDisabled, false);
    if (verticalScrollBar()->value() == scrolled)
        port->scroll(0, rows * verticalHeader()->defaultSectionSize());
    else
        port->update();
}

void PlainTable::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::StyleChange) delegate_->forget_margin();
}

void PlainTable::paintEvent(QPaintEvent* event) {
    // The ground below the last row, and under the rows before their cells are drawn.
    QPainter(viewport()).fillRect(event->rect(), QColor(C_PANEL));
    QTableView::paintEvent(event);
}

}  // namespace nimbrel

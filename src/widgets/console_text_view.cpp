// SPDX-License-Identifier: GPL-3.0-or-later
#include "console_text_view.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <utility>

#include "display_requests.h"
#include "theme.h"

namespace nimbrel {

namespace {

constexpr int CURSOR_WIDTH = 1;

// Latin letters and the common signs, which the monospaced console font draws the same with or
// without the OpenType shaper: it neither kerns nor joins them. Marks set over a letter and
// scripts that join or reorder their letters need the shaper.
bool drawn_alike_unshaped(const QString& text) {
    return std::ranges::all_of(text, [](QChar c) {
        return c.script() == QChar::Script_Latin || c.script() == QChar::Script_Common;
    });
}

}  // namespace

ConsoleTextView::ConsoleTextView(QWidget* parent) : QPlainTextEdit(parent) {
    apply_console_look(this);
    setCursorWidth(0);  // ours is drawn in paintEvent
    // The view fills its own ground (paintEvent), so Qt need not paint the cards and frames
    // behind it first: a new line at the end then repaints the view alone.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Qt repaints the whole view for every change that adds or removes a line, so a line added
    // at the end repaints every line in sight. Here only the lines from the change down are
    // repainted; the text scrolling up by a line is moved by Qt, not painted again.
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    disconnect(layout, &QAbstractTextDocumentLayout::update, nullptr, nullptr);
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int) {
        changed_from_ = changed_from_ < 0 ? from : std::min(changed_from_, from);
    });
    connect(layout, &QAbstractTextDocumentLayout::update, this, &ConsoleTextView::repaint_changed);
    const int flash = QApplication::cursorFlashTime();
    blink_.setInterval(flash > 0 ? flash / 2 : 500);
    connect(&blink_, &QTimer::timeout, this, [this] {
        cursor_on_ = !cursor_on_;
        update_cursor_area();
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (hasFocus()) restart_blink();
    });
}

void ConsoleTextView::set_requested_lines(int lines) {
    requested_lines_ = lines;
    updateGeometry();
}

QSize ConsoleTextView::sizeHint() const {
    QSize hint = QPlainTextEdit::sizeHint();
    if (requested_lines_ > 0) {
        const int margins = 2 * (frameWidth() + static_cast<int>(document()->documentMargin()));
        hint.setHeight(requested_lines_ * fontMetrics().lineSpacing() + margins);
    }
    return hint;
}

void ConsoleTextView::set_outer_scroll_bar(QScrollBar* bar) {
    outer_bar_ = bar;
    bar->setParent(this);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    place_outer_scroll_bar();
    bar->show();
}

void ConsoleTextView::set_copied_text(std::function<QString(int, int)> copied_text) {
    copied_text_ = std::move(copied_text);
}

QMimeData* ConsoleTextView::createMimeDataFromSelection() const {
    if (!copied_text_) return QPlainTextEdit::createMimeDataFromSelection();
    const QTextCursor selection = textCursor();
    auto* data = new QMimeData;
    data->setText(copied_text_(selection.selectionStart(), selection.selectionEnd()));
    return data;
}

void ConsoleTextView::add_at_end(const QString& text) {
    // Qt shapes a line's text for its layout, lets the glyphs go, and shapes it again to draw
    // it. The line added in sight keeps them until it is drawn; the one added before lets them
    // go as it is drawn next, which the frame showing the new line does, as it paints from the
    // line above the strip the text moved away from.
    if (keeping_glyphs_ >= 0)
        if (QTextBlock kept = document()->findBlockByNumber(keeping_glyphs_); kept.isValid())
            kept.layout()->setCacheEnabled(false);
    keeping_glyphs_ = -1;
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    if (viewport()->isVisible()) {
        keeping_glyphs_ = end.blockNumber();  // the block the text starts in
        end.block().layout()->setCacheEnabled(true);
    }
    // Mapped to glyphs directly, such a line is laid out and drawn without the shaper, which
    // took over a third of the work of laying it out. The format is given either way: the
    // cursor would otherwise carry the line before's on.
    QTextCharFormat format;
    if (drawn_alike_unshaped(text)) format.setFontStyleStrategy(QFont::PreferNoShaping);
    end.insertText(text, format);
}

void ConsoleTextView::place_outer_scroll_bar() {
    const int width = outer_bar_->sizeHint().width();
    if (viewportMargins().right() != width) setViewportMargins(0, 0, width, 0);
    const QRect inside = contentsRect();
    outer_bar_->setGeometry(inside.right() + 1 - width, inside.top(), width, inside.height());
}

void ConsoleTextView::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    if (outer_bar_ != nullptr) place_outer_scroll_bar();
}

void ConsoleTextView::scrollContentsBy(int dx, int dy) {
    QPlainTextEdit::scrollContentsBy(dx, dy);
    // The lines in sight that only moved are moved by the display server: asked now, they are
    // moved while the rest of the change is made, not while the frame that shows it waits.
    send_display_requests();
}

void ConsoleTextView::repaint_changed() {
    const int from = std::exchange(changed_from_, -1);
    if (!viewport()->isVisible()) return;  // painted whole once shown; nothing to lay out now
    QTextBlock block = firstVisibleBlock();
    if (from < 0 || !block.isValid() || from < block.position()) {
        viewport()->update();  // not a change of the text, or one above what is in sight
        return;
    }
    // Down the lines in sight to the changed one; one below them changes nothing in sight.
    const int bottom = viewport()->height();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    while (block.isValid() && top < bottom) {
        const qreal height = blockBoundingRect(block).height();
        if (from < block.position() + block.length()) {
            viewport()->update(QRect(0, static_cast<int>(top), viewport()->width(), bottom));
            return;
        }
        top += height;
        block = block.next();
    }
}

bool ConsoleTextView::shows_cursor() const {
    return hasFocus() && (!isReadOnly() || (textInteractionFlags() & Qt::TextSelectableByKeyboard));
}

void ConsoleTextView::restart_blink() {
    cursor_on_ = true;
    if (QApplication::cursorFlashTime() > 0) blink_.start();
    update_cursor_area();
}

void ConsoleTextView::update_cursor_area() {
    viewport()->update(painted_cursor_.adjusted(-1, -1, 1, 1));
    viewport()->update(cursorRect().adjusted(-1, -1, 1, 1));
}

void ConsoleTextView::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    restart_blink();
}

void ConsoleTextView::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    blink_.stop();
    cursor_on_ = false;
    update_cursor_area();
}

void ConsoleTextView::paintEvent(QPaintEvent* event) {
    QPainter(viewport()).fillRect(event->rect(), QColor(C_PANEL));
    QPlainTextEdit::paintEvent(event);
    painted_cursor_ = {};
    if (!cursor_on_ || !shows_cursor()) return;
    QRect cursor = cursorRect();
    cursor.setWidth(CURSOR_WIDTH);
    QPainter painter(viewport());
    painter.fillRect(cursor, QColor(C_ACCENT));
    painted_cursor_ = cursor;
}

ConsoleTextView* make_read_only_view(QWidget* parent, const char* object_name,
                                     const QString& accessible_name, const QString& text) {
    auto* view = new ConsoleTextView(parent);
    view->setObjectName(object_name);
    view->setAccessibleName(accessible_name);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setPlainText(text);
    view->setReadOnly(true);
    // Nobody can undo in a view nobody edits, and a history of every line added would grow
    // for as long as the program runs.
    view->document()->setUndoRedoEnabled(false);
    return view;
}

}  // namespace nimbrel

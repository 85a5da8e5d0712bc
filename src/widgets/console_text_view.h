// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <functional>

namespace nimbrel {

// A multi-line text view with the console text look. Qt draws the insertion cursor by
// inverting what lies under it, which cannot take a colour, so this view draws its own in
// C_ACCENT, blinking at the desktop's rate.
class ConsoleTextView : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit ConsoleTextView(QWidget* parent = nullptr);

    // The height the view asks for, in lines of its font; 0 leaves it to Qt.
    void set_requested_lines(int lines);
    QSize sizeHint() const override;
    // Shows `bar` inside the frame in place of the view's own vertical scroll bar, which goes
    // on working unseen: for a view whose position someone else tells.
    void set_outer_scroll_bar(QScrollBar* bar);
    // What a copy or a drag of the selection (its start and end position) gives, for a view that
    // shows some characters in place of others; the selection's own text when unset.
    void set_copied_text(std::function<QString(int from, int to)> copied_text);
    // Puts `text` at the end, as a view that grows by a line at a time does.
    void add_at_end(const QString& text);

  protected:
    QMimeData* createMimeDataFromSelection() const override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    // Repaints what a change of the text moved or replaced: from its first line down to the
    // bottom of the view.
    void repaint_changed();
    bool shows_cursor() const;
    void place_outer_scroll_bar();
    void restart_blink();
    void update_cursor_area();

    QTimer blink_;
    bool cursor_on_ = true;
    QRect painted_cursor_;
    int requested_lines_ = 0;
    QScrollBar* outer_bar_ = nullptr;
    std::function<QString(int, int)> copied_text_;
    // The first position changed since the last repaint was asked for; -1: none.
    int changed_from_ = -1;
    // The block added at the end that keeps its glyphs for its first drawing; -1: none.
    int keeping_glyphs_ = -1;
};

// A read-only view of a text that the card around it gives its whole height: no vertical bar of
// its own, named for tests and for screen readers.
ConsoleTextView* make_read_only_view(QWidget* parent, const char* object_name,
                                     const QString& accessible_name, const QString& text);

}  // namespace nimbrel

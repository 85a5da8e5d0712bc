// SPDX-License-Identifier: GPL-3.0-or-later
#include "theme.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTextOption>

#include "style_sheet.h"

namespace nimbrel {

// Turns font and colour constants into Qt objects and style-sheet text, and puts them on widgets.
// A named style is only a property on the widget, for selectors in the window's sheet to match. A
// widget's own font and colour are kept as two more properties, from which its own sheet is
// rebuilt whenever either is set.
QFont FontSpec::font() const {
    QFont f(family, points);
    f.setBold(bold);
    return f;
}

QString FontSpec::css() const {
    return QString("font-family: \"%1\"; font-size: %2pt; font-weight: %3")
        .arg(family)
        .arg(points)
        .arg(bold ? "bold" : "normal");
}

void set_style_name(QWidget* widget, const char* style) {
    widget->setProperty("styleName", style);
}

namespace {

// A widget's own style sheet beats every inherited rule, which is how its own font or colour
// wins over its named style.
void refresh_own_sheet(QWidget* widget) {
    // Setting a sheet replaces the one before, so both properties are read again each time:
    // FONT_UI_B, then C_WARN, gives font-family: "Segoe UI"; font-size: 10pt; font-weight: bold;
    // color: #ffb020.
    QStringList parts;
    for (const char* name : {"ownFont", "ownColor"}) {
        QString part = widget->property(name).toString();
        if (!part.isEmpty()) parts << part;
    }
    widget->setStyleSheet(parts.join("; "));
}

}  // namespace

void set_own_font(QWidget* widget, const FontSpec& font) {
    widget->setProperty("ownFont", font.css());
    refresh_own_sheet(widget);
}

void set_own_color(QWidget* widget, const char* color) {
    widget->setProperty("ownColor", QString("color: %1").arg(color));
    refresh_own_sheet(widget);
}

QColor with_alpha(const char* color, int alpha) {
    QColor c(color);
    c.setAlpha(alpha);
    return c;
}

void apply_console_look(QPlainTextEdit* view) {
    view->setFrameShape(QFrame::NoFrame);
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // With the horizontal bar off, a long unbroken word must wrap inside itself or its end would
    // be out of reach.
    view->setWordWrapMode(QTextOption::WrapAnywhere);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

bool apply_theme(QWidget* window, const QString& base_style) {
    bool base_applied = false;
    if (QStyle* style = QStyleFactory::create(base_style)) {
        // The application takes ownership of the style, which then serves all its widgets, not
        // just this window.
        QApplication::setStyle(style);
        base_applied = true;
    }
    window->setStyleSheet(build_style_sheet());
    return base_applied;
}

void set_up_secondary_window(QWidget* window, const char* name, const QString& title) {
    window->setObjectName(name);
    // Closing deletes the window, so it must be made with new, and plain pointers to it dangle
    // afterwards.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    QPalette background = window->palette();
    background.setColor(QPalette::Window, QColor(C_BG));
    window->setPalette(background);
    window->setAutoFillBackground(true);
}

}  // namespace nimbrel

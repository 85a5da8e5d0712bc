// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <algorithm>

#include "theme.h"

namespace nimbrel {

namespace {

// Drawn with the painter rather than read from the installed SVG: Qt reads SVG only through a
// module of its own, and the icon must be there when the program runs from its build folder.
class ProgramIconEngine : public QIconEngine {
  public:
    explicit ProgramIconEngine(bool alert_mark) : alert_mark_(alert_mark) {}

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // The drawing is laid out on a square of 128 units, as the installed SVG is.
        const qreal side = std::min(rect.width(), rect.height());
        p->translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
        p->scale(side / 128.0, side / 128.0);
        if (mode == QIcon::Disabled) p->setOpacity(0.5);
        paint_panel(*p);
        if (alert_mark_) paint_mark(*p);
        p->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // The sizes a tray or a menu asks for most (the ones a tray is sent); any other is drawn
    // as well.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int side : {16, 22, 24, 32, 48, 64}) sizes.append(QSize(side, side));
        return sizes;
    }

    QIconEngine* clone() const override { return new ProgramIconEngine(alert_mark_); }
    QString key() const override { return "nimbrel-program-icon"; }

  private:
    static void paint_panel(QPainter& p) {
        p.setPen(QPen(QColor("#0f121a"), 4));
        p.setBrush(QColor("#121826"));
        p.drawRoundedRect(QRectF(4, 4, 120, 120), 24, 24);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(C_WARN));
        p.drawEllipse(QPointF(92, 36), 14, 14);
        const QPolygonF trace({{16, 82},
                               {34, 82},
                               {42, 70},
                               {50, 98},
                               {60, 46},
                               {70, 108},
                               {78, 74},
                               {86, 86},
                               {94, 82},
                               {112, 82}});
        p.setPen(QPen(QColor(C_ACCENT), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(trace);
    }

    // Large enough to be read at 16 pixels: a triangle over a third of the icon, outlined in the
    // panel's dark so that it stands apart from the sun of the same colour.
    static void paint_mark(QPainter& p) {
        QPainterPath triangle;
        triangle.moveTo(92, 52);
        triangle.lineTo(126, 122);
        triangle.lineTo(58, 122);
        triangle.closeSubpath();
        p.setPen(QPen(QColor(C_BG), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(C_WARN));
        p.drawPath(triangle);
        p.setPen(QPen(QColor(C_BG), 9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(92, 76), QPointF(92, 98));
        p.drawPoint(QPointF(92, 111));
    }

    bool alert_mark_;
};

}  // namespace

QIcon program_icon(bool alert_mark) {
    return QIcon(new ProgramIconEngine(alert_mark));
}

}  // namespace nimbrel

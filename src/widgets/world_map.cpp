// SPDX-License-Identifier: GPL-3.0-or-later
#include "world_map.h"

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/number_text.h"
#include "foundation/quake_text.h"
#include "foundation/values.h"
#include "foundation/world_outline.h"
#include "theme.h"

namespace nimbrel {

namespace {

// The outline compiled in from data/map (see scripts/convert-map).
constexpr const char* OUTLINE_RESOURCE = ":/nimbrel/map/world-110m.bin";

// Depth classes as seismologists draw them: shallow, intermediate, deep; then unknown depth.
constexpr double SHALLOW_KM = 70.0;
constexpr double INTERMEDIATE_KM = 300.0;
constexpr std::array<const char*, 4> DEPTH_COLORS = {C_ACCENT_2, C_ACCENT, C_GOOD, C_MUTED};
constexpr std::array<const char*, 4> DEPTH_NAMES = {"< 70 km", "70-300 km", "\u2265 300 km",
                                                    "depth unknown"};

// The land and borders in degrees (x = longitude, y = -latitude), built once per process.
struct WorldPaths {
    QPainterPath land;
    QPainterPath borders;
};

const WorldPaths& world_paths() {
    static const WorldPaths paths = [] {
        WorldPaths built;
        built.land.setFillRule(Qt::OddEvenFill);
        QFile file(OUTLINE_RESOURCE);
        if (!file.open(QIODevice::ReadOnly)) return built;
        const QByteArray bytes = file.readAll();
        const auto outline =
            decode_world_outline(std::string_view(bytes.constData(), bytes.size()));
        if (!outline) return built;
        auto add = [](QPainterPath& path, const std::vector<GeoPoint>& line, bool close) {
            if (line.empty()) return;
            path.moveTo(line.front().lon, -line.front().lat);
            for (std::size_t i = 1; i < line.size(); ++i) path.lineTo(line[i].lon, -line[i].lat);
            if (close) path.closeSubpath();
        };
        for (const auto& ring : outline->land) add(built.land, ring, true);
        for (const auto& line : outline->borders) add(built.borders, line, false);
        return built;
    }();
    return paths;
}

QColor with_alpha(const char* name, int alpha) {
    QColor c(name);
    c.setAlpha(alpha);
    return c;
}

int depth_class(const std::optional<double>& depth_km) {
    if (!depth_km) return 3;
    if (*depth_km < SHALLOW_KM) return 0;
    if (*depth_km < INTERMEDIATE_KM) return 1;
    return 2;
}

}  // namespace

WorldMap::WorldMap(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(360, 180);
    // Tab brings the focus in and takes it on; the keys below work while it is here.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName("World Map");
    update_description();
}

double WorldMap::radius_for(const std::optional<double>& magnitude) {
    if (!magnitude) return 1.5;
    // The area grows faster than the magnitude, so a strong event stands out from a swarm.
    const double m = std::clamp(*magnitude, 0.0, 10.0);
    return 2.0 + 0.6 * m + 0.12 * m * m;
}

void WorldMap::set_events(const std::vector<QuakeEvent>& events) {
    events_ = events;
    selected_.reset();
    newest_.reset();
    for (std::size_t i = 0; i < events_.size(); ++i)
        if (!newest_ || events_[i].time_utc > events_[*newest_].time_utc) newest_ = i;
    time_order_.resize(events_.size());
    for (std::size_t i = 0; i < time_order_.size(); ++i) time_order_[i] = i;
    std::stable_sort(time_order_.begin(), time_order_.end(), [this](std::size_t a, std::size_t b) {
        return events_[a].time_utc < events_[b].time_utc;
    });
    rebuild_dots();
    update_description();
    events_valid_ = false;
    update();
}

void WorldMap::set_location(GeoPoint where, const QString& label) {
    if (where.lat == location_.lat && where.lon == location_.lon && label == label_) return;
    location_ = where;
    label_ = label;
    // The projection follows the place's longitude, so every event moves.
    rebuild_dots();
    views_changed();
}

void WorldMap::set_threshold(double magnitude) {
    threshold_ = magnitude;
    rebuild_dots();
    events_valid_ = false;
    update();
}

void WorldMap::set_selected(std::optional<std::size_t> index) {
    if (index && *index >= events_.size()) index.reset();
    if (index == selected_) return;
    selected_ = index;
    update();
}

void WorldMap::reset_view() {
    zoom_ = 1.0;
    centre_x_ = 0.0;
    centre_y_ = 0.0;
    views_changed();
}

void WorldMap::rebuild_dots() {
    const Equirectangular projection{location_.lon};
    dots_.clear();
    dots_.reserve(events_.size());
    for (const QuakeEvent& e : events_)
        dots_.push_back({projection.x(e.lon), e.lat, radius_for(e.mag), depth_class(e.depth_km),
                         e.mag && *e.mag >= threshold_});
    // Sorted on (radius, index) pairs: the radius grows with the magnitude, and the index keeps
    // equal ones in feed order.
    std::vector<std::pair<double, std::size_t>> keys;
    keys.reserve(dots_.size());
    for (std::size_t i = 0; i < dots_.size(); ++i) keys.emplace_back(dots_[i].radius, i);
    std::sort(keys.begin(), keys.end());
    draw_order_.clear();
    draw_order_.reserve(keys.size());
    for (const auto& key : keys) draw_order_.push_back(key.second);
}

void WorldMap::update_description() {
    std::string text = std::to_string(events_.size()) +
                       (events_.size() == 1 ? " earthquake drawn." : " earthquakes drawn.");
    if (const auto strongest = strongest_event(events_))
        text += " Strongest: M" + fixed(*events_[*strongest].mag, 1) + ", " +
                events_[*strongest].place + ".";
    setAccessibleDescription(QString::fromStdString(text));
}

QRectF WorldMap::map_rect() const {
    const double w = std::min<double>(width(), 2.0 * height());
    return {(width() - w) / 2.0, (height() - w / 2.0) / 2.0, w, w / 2.0};
}

double WorldMap::pixels_per_degree() const {
    return map_rect().width() / 360.0 * zoom_;
}

QPointF WorldMap::projected_to_pixel(double x, double y) const {
    const QPointF middle = map_rect().center();
    const double s = pixels_per_degree();
    return {middle.x() + (x - centre_x_) * s, middle.y() - (y - centre_y_) * s};
}

double WorldMap::nearest_copy(double x) const {
    // Half a world away either copy would do: the one given (in [-180, 180)) is kept.
    const double apart = centre_x_ - x;
    return std::abs(apart) <= 180.0 ? x : x + 360.0 * std::round(apart / 360.0);
}

QPointF WorldMap::to_pixel(GeoPoint where) const {
    return projected_to_pixel(nearest_copy(Equirectangular{location_.lon}.x(where.lon)), where.lat);
}

void WorldMap::clamp_view() {
    zoom_ = std::clamp(zoom_, 1.0, MAX_ZOOM);
    // The whole world keeps the watched place in the middle; zoomed in, sideways wraps around
    // (a world is drawn to either side), while up and down stop at the poles.
    centre_x_ = zoom_ == 1.0 ? 0.0 : wrap_longitude(centre_x_);
    const double half_h = 90.0 / zoom_;
    centre_y_ = std::clamp(centre_y_, -90.0 + half_h, 90.0 - half_h);
}

void WorldMap::views_changed() {
    world_valid_ = false;
    events_valid_ = false;
    update();
}

std::optional<std::size_t> WorldMap::event_at(QPointF pos) const {
    if (!map_rect().contains(pos)) return std::nullopt;
    for (auto it = draw_order_.rbegin(); it != draw_order_.rend(); ++it) {
        const Dot& d = dots_[*it];
        const QPointF c = projected_to_pixel(nearest_copy(d.x), d.y);
        // The smallest circles get a little slack, or they could hardly be hit.
        const double reach = std::max(d.radius, 3.0) + 1.0;
        const double dx = pos.x() - c.x();
        const double dy = pos.y() - c.y();
        if (dx * dx + dy * dy <= reach * reach) return *it;
    }
    return std::nullopt;
}

QString WorldMap::tooltip_for(const QuakeEvent& e) const {
    const double km = great_circle_km(location_, {e.lat, e.lon});
    return QString::fromStdString(fmt_ts(e.time_utc) + "\nM" + one_decimal_or_dashes(e.mag) +
                                  " | Depth " + depth_or_dashes(e.depth_km) + "\n" + e.place +
                                  "\n" + distance_from(km, label_.toStdString()));
}

bool WorldMap::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        if (const auto hit = event_at(help->pos()))
            QToolTip::showText(help->globalPos(), tooltip_for(events_[*hit]), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

QPixmap WorldMap::new_layer() const {
    QPixmap layer(size() * devicePixelRatioF());
    layer.setDevicePixelRatio(devicePixelRatioF());
    return layer;
}

void WorldMap::paint_world(QPainter& p) const {
    const QRectF area = map_rect();
    // Beside the 2:1 world the card's own colour shows; the sea is the darkest panel colour.
    p.fillRect(rect(), QColor(C_PANEL));
    p.setClipRect(area);
    p.fillRect(area, QColor(C_BG));
    p.setRenderHint(QPainter::Antialiasing);

    // The outline spans longitudes -180..180; drawn once more a world to either side, it fills
    // whatever part of the centred window lies beyond the date line.
    const WorldPaths& world = world_paths();
    const double s = pixels_per_degree();
    const QPointF middle = area.center();
    const double visible_left = centre_x_ - 180.0 / zoom_;
    const double visible_right = centre_x_ + 180.0 / zoom_;
    QPen coast(with_alpha(C_MUTED, 150), 0);
    QPen border(with_alpha(C_MUTED, 70), 0);
    for (int copy = -1; copy <= 1; ++copy) {
        const double shift = 360.0 * copy - location_.lon;
        if (180.0 + shift < visible_left || -180.0 + shift > visible_right) continue;
        p.setTransform(QTransform(s, 0, 0, s, middle.x() + (shift - centre_x_) * s,
                                  middle.y() + centre_y_ * s));
        // The fill goes without antialiasing, at a fraction of the cost; the antialiased coast
        // drawn over it gives the edge its smoothness back.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillPath(world.land, QColor(C_PANEL_LIGHT));
        p.setRenderHint(QPainter::Antialiasing);
        p.strokePath(world.land, coast);
        p.setPen(border);
        p.setBrush(Qt::NoBrush);
        p.drawPath(world.borders);
    }
    p.resetTransform();

    p.setPen(QPen(with_alpha(C_MUTED, 40), 1));
    for (int lon = -180; lon < 180; lon += 30) {
        const double x =
            projected_to_pixel(nearest_copy(wrap_longitude(lon - location_.lon)), 0).x();
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    for (int lat = -60; lat <= 60; lat += 30) {
        const double y = projected_to_pixel(0, lat).y();
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }

    // The rings are true small circles: unwrapped, a ring around a pole runs one full turn and
    // stays open; each is drawn a world to either side as well.
    QPen ring(with_alpha(C_ACCENT, 110), 1.2, Qt::DashLine);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    for (double km : RING_KM) {
        const std::vector<GeoPoint> circle = small_circle(location_, km);
        const double start = wrap_longitude(circle.front().lon - location_.lon);
        const double offset = start - (circle.front().lon - location_.lon);
        for (int copy = -1; copy <= 1; ++copy) {
            QPolygonF line;
            line.reserve(static_cast<qsizetype>(circle.size()));
            for (const GeoPoint& g : circle)
                line << projected_to_pixel(g.lon - location_.lon + offset + 360.0 * copy, g.lat);
            p.drawPolyline(line);
        }
    }
}

void WorldMap::paint_location(QPainter& p) const {
    const QPointF here = to_pixel(location_);
    p.setPen(QPen(QColor(C_BG), 1.5));
    p.setBrush(QColor(C_ACCENT));
    const QPointF diamond[] = {here + QPointF(0, -6), here + QPointF(6, 0), here + QPointF(0, 6),
                               here + QPointF(-6, 0)};
    p.drawPolygon(diamond, 4);
    // The label on a dark plate, so it reads over land, sea and events alike.
    p.setFont(FONT_UI_B.font());
    const QFontMetricsF metrics(p.font());
    const QRectF plate(here + QPointF(10, -metrics.height() / 2 - 1),
                       QSizeF(metrics.horizontalAdvance(label_) + 8, metrics.height() + 2));
    p.setPen(Qt::NoPen);
    p.setBrush(with_alpha(C_BG, 190));
    p.drawRoundedRect(plate, 3, 3);
    p.setPen(QColor(C_FG));
    p.drawText(plate, Qt::AlignCenter, label_);
}

void WorldMap::paint_events(QPainter& p) const {
    const QRectF area = map_rect();
    p.setClipRect(area);
    p.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i : draw_order_) {
        const Dot& d = dots_[i];
        // Near the edge of a wrapped view a circle may show on both sides.
        for (double x : {nearest_copy(d.x) - 360.0, nearest_copy(d.x), nearest_copy(d.x) + 360.0}) {
            const QPointF c = projected_to_pixel(x, d.y);
            if (!area.adjusted(-d.radius, -d.radius, d.radius, d.radius).contains(c)) continue;
            const QPixmap& sprite = sprite_for(d);
            const double half = sprite.width() / sprite.devicePixelRatio() / 2.0;
            p.drawPixmap(c - QPointF(half, half), sprite);
        }
    }
    paint_legend(p);
}

const QPixmap& WorldMap::sprite_for(const Dot& d) const {
    // Radii are kept to a quarter pixel; that is finer than the eye tells, and a feed of
    // thousands of events then needs a few hundred circles drawn at most, once each.
    const int quarter = static_cast<int>(std::lround(d.radius * 4));
    const int key = (quarter * 4 + d.depth_class) * 2 + (d.alert ? 1 : 0);
    const double ratio = devicePixelRatioF();
    if (sprite_ratio_ != ratio) {
        sprites_.clear();
        sprite_ratio_ = ratio;
    }
    auto [it, fresh] = sprites_.try_emplace(key);
    if (!fresh) return it->second;
    const double r = quarter / 4.0;
    const int side = static_cast<int>(std::ceil(2 * r + 5));
    QPixmap sprite(QSize(side, side) * ratio);
    sprite.setDevicePixelRatio(ratio);
    sprite.fill(Qt::transparent);
    QPainter p(&sprite);
    p.setRenderHint(QPainter::Antialiasing);
    const char* color = DEPTH_COLORS[static_cast<std::size_t>(d.depth_class)];
    p.setBrush(with_alpha(color, 130));
    p.setPen(d.alert ? QPen(QColor(C_WARN), 1.8) : QPen(QColor(color), 0.8));
    p.drawEllipse(QPointF(side / 2.0, side / 2.0), r, r);
    it->second = sprite;
    return it->second;
}

void WorldMap::paint_legend(QPainter& p) const {
    const QRectF area = map_rect();
    p.setFont(FONT_UI.font());
    const QFontMetricsF metrics(p.font());
    const double line = metrics.height() + 2;
    const QString alert_text = QString::fromStdString("M \u2265 " + fixed(threshold_, 1));
    const int rows = static_cast<int>(DEPTH_NAMES.size()) + 3;
    const QRectF box(area.left() + 10, area.bottom() - 10 - rows * line - 8, 150, rows * line + 8);
    p.setPen(QPen(with_alpha(C_MUTED, 80), 1));
    p.setBrush(with_alpha(C_BG, 200));
    p.drawRoundedRect(box, 4, 4);
    double y = box.top() + 4 + line / 2;
    auto entry = [&](const QString& text) {
        p.setPen(QColor(C_FG));
        p.drawText(QRectF(box.left() + 26, y - line / 2, box.width() - 30, line),
                   Qt::AlignVCenter | Qt::AlignLeft, text);
        y += line;
    };
    const double x = box.left() + 14;
    p.setPen(QColor(C_MUTED));
    p.drawText(QRectF(box.left() + 8, y - line / 2, box.width() - 12, line), Qt::AlignVCenter,
               "Depth");
    y += line;
    for (std::size_t c = 0; c < DEPTH_NAMES.size(); ++c) {
        p.setPen(QPen(QColor(DEPTH_COLORS[c]), 0.8));
        p.setBrush(with_alpha(DEPTH_COLORS[c], 130));
        p.drawEllipse(QPointF(x, y), 4.5, 4.5);
        entry(DEPTH_NAMES[c]);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(C_WARN), 1.8));
    p.drawEllipse(QPointF(x, y), 4.5, 4.5);
    entry(alert_text);
    p.setPen(QPen(QColor(C_FG), 1.2));
    p.drawEllipse(QPointF(x, y), 3, 3);
    p.drawEllipse(QPointF(x, y), 6, 6);
    entry("newest");
}

void WorldMap::paintEvent(QPaintEvent*) {
    const QSize pixels = size() * devicePixelRatioF();
    if (!world_valid_ || world_layer_.size() != pixels) {
        world_layer_ = new_layer();
        QPainter layer(&world_layer_);
        paint_world(layer);
        world_valid_ = true;
        events_valid_ = false;
    }
    // The events are drawn onto a copy of the world, so that a frame is one opaque copy.
    if (!events_valid_ || events_layer_.size() != pixels) {
        events_layer_ = world_layer_.copy();
        QPainter layer(&events_layer_);
        paint_events(layer);
        events_valid_ = true;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, events_layer_);
    p.setClipRect(map_rect());
    p.setRenderHint(QPainter::Antialiasing);
    paint_location(p);
    p.setBrush(Qt::NoBrush);
    if (newest_) {
        const Dot& d = dots_[*newest_];
        p.setPen(QPen(QColor(C_FG), 1.2));
        p.drawEllipse(projected_to_pixel(nearest_copy(d.x), d.y), d.radius + 4, d.radius + 4);
    }
    if (selected_) {
        const Dot& d = dots_[*selected_];
        const QPointF c = projected_to_pixel(nearest_copy(d.x), d.y);
        const double r = d.radius + 7;
        p.setPen(QPen(QColor(C_ACCENT), 2));
        p.drawEllipse(c, r, r);
        p.drawLine(c + QPointF(r, 0), c + QPointF(r + 6, 0));
        p.drawLine(c - QPointF(r, 0), c - QPointF(r + 6, 0));
        p.drawLine(c + QPointF(0, r), c + QPointF(0, r + 6));
        p.drawLine(c - QPointF(0, r), c - QPointF(0, r + 6));
    }
    if (hasFocus()) {
        // Where the keys go: a frame around the world.
        p.setClipping(false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(C_ACCENT), 2));
        p.drawRect(map_rect().adjusted(1, 1, -1, -1));
    }
}

void WorldMap::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    update();
}

void WorldMap::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

void WorldMap::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    views_changed();
}

void WorldMap::zoom_around(QPointF pos, double factor) {
    const QPointF middle = map_rect().center();
    const double before = pixels_per_degree();
    // The projected point under the pointer stays under it.
    const double x = centre_x_ + (pos.x() - middle.x()) / before;
    const double y = centre_y_ - (pos.y() - middle.y()) / before;
    zoom_ = std::clamp(zoom_ * factor, 1.0, MAX_ZOOM);
    const double after = pixels_per_degree();
    centre_x_ = x - (pos.x() - middle.x()) / after;
    centre_y_ = y + (pos.y() - middle.y()) / after;
    clamp_view();
    views_changed();
}

void WorldMap::wheelEvent(QWheelEvent* e) {
    zoom_around(e->position(), std::pow(1.25, e->angleDelta().y() / 120.0));
    e->accept();
}

void WorldMap::choose(std::size_t index) {
    set_selected(index);
    const Dot& d = dots_[index];
    if (!map_rect().contains(projected_to_pixel(nearest_copy(d.x), d.y))) {
        centre_x_ = d.x;
        centre_y_ = d.y;
        clamp_view();
        views_changed();
    }
    emit event_clicked(index);
}

void WorldMap::step_in_time(int direction) {
    if (time_order_.empty()) return;
    if (!selected_) return choose(time_order_.back());  // from the newest
    const auto at = std::find(time_order_.begin(), time_order_.end(), *selected_);
    const auto position = at - time_order_.begin();
    const auto next = std::clamp<std::ptrdiff_t>(
        position + direction, 0, static_cast<std::ptrdiff_t>(time_order_.size()) - 1);
    if (next != position) choose(time_order_[static_cast<std::size_t>(next)]);
}

void WorldMap::keyPressEvent(QKeyEvent* e) {
    // A step of the arrows: an eighth of what is in view.
    const double step = 45.0 / zoom_;
    switch (e->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            zoom_around(map_rect().center(), 1.5);
            break;
        case Qt::Key_Minus:
            zoom_around(map_rect().center(), 1 / 1.5);
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            centre_x_ += e->key() == Qt::Key_Left ? -step : e->key() == Qt::Key_Right ? step : 0;
            centre_y_ += e->key() == Qt::Key_Up ? step : e->key() == Qt::Key_Down ? -step : 0;
            clamp_view();
            views_changed();
            break;
        case Qt::Key_0:
        case Qt::Key_Home:
            reset_view();
            break;
        case Qt::Key_PageUp:
            step_in_time(-1);
            break;
        case Qt::Key_PageDown:
            step_in_time(+1);
            break;
        case Qt::Key_Escape:
            if (!selected_) return QWidget::keyPressEvent(e);
            set_selected(std::nullopt);
            emit background_clicked();
            break;
        default:
            return QWidget::keyPressEvent(e);
    }
    e->accept();
}

void WorldMap::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    pressed_ = true;
    dragging_ = false;
    press_pos_ = e->position().toPoint();
    press_centre_x_ = centre_x_;
    press_centre_y_ = centre_y_;
}

void WorldMap::mouseMoveEvent(QMouseEvent* e) {
    if (!pressed_) return QWidget::mouseMoveEvent(e);
    const QPoint moved = e->position().toPoint() - press_pos_;
    if (!dragging_ && moved.manhattanLength() < QApplication::startDragDistance()) return;
    if (!dragging_) setCursor(Qt::ClosedHandCursor);
    dragging_ = true;
    const double s = pixels_per_degree();
    centre_x_ = press_centre_x_ - moved.x() / s;
    centre_y_ = press_centre_y_ + moved.y() / s;
    clamp_view();
    views_changed();
}

void WorldMap::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(e);
    pressed_ = false;
    if (dragging_) {
        dragging_ = false;
        unsetCursor();
        return;
    }
    const QPointF pos = e->position();
    if (const auto hit = event_at(pos)) {
        set_selected(hit);
        emit event_clicked(*hit);
    } else if (map_rect().contains(pos)) {
        set_selected(std::nullopt);
        emit background_clicked();
    }
}

void WorldMap::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(e);
    reset_view();
}

}  // namespace nimbrel

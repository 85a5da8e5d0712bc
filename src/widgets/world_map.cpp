// SPDX-License-Identifier: GPL-3.0-or-later
#include "world_map.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QShowEvent>
#include <QThreadPool>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

#include "foundation/geo/world_outline.h"
#include "foundation/quakes/quake_text.h"
#include "foundation/quakes/shaking.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "qt_text.h"
#include "theme.h"

namespace nimbrel {

namespace {

// The agency's ShakeMap colours for the intensity levels, I to X and beyond.
const char* shaking_color(int level) {
    static constexpr std::array<const char*, 10> COLORS = {
        "#ffffff", "#bfccff", "#a0e6ff", "#80ffff", "#7aff93",
        "#ffff00", "#ffc800", "#ff9100", "#ff0000", "#c80000"};
    return COLORS[static_cast<std::size_t>(std::clamp(level, 1, 10) - 1)];
}

// The outline compiled in from data/map (see scripts/convert-map).
constexpr const char* OUTLINE_RESOURCE = ":/nimbrel/map/world-110m.bin";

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

}  // namespace

WorldMap::WorldMap(QWidget* parent) : HoverTipWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(360, 180);
    // Tab brings the focus in and takes it on; the keys below work while it is here.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName("World Map");
    step_timer_.setSingleShot(true);
    step_timer_.setInterval(0);
    connect(&step_timer_, &QTimer::timeout, this, &WorldMap::draw_step);
    adopt(arranged_for(events_, 0, 0, true), true);
}

double WorldMap::radius_for(const std::optional<double>& magnitude) {
    if (!magnitude) return 1.5;
    // The area grows faster than the magnitude, so a strong event stands out from a swarm.
    const double m = std::clamp(*magnitude, 0.0, 10.0);
    return 2.0 + 0.6 * m + 0.12 * m * m;
}

void WorldMap::set_events(ShownEvents events) {
    events_ = std::move(events);
    selected_.reset();
    arrange_when_shown(Arrangement::Stale);
    events_changed();
}

void WorldMap::arrange_when_shown(Arrangement stale) {
    // Out of sight, nothing needs the dots: a result applied while another tab is in front
    // costs only the handing over, and the arranging waits until the map is shown.
    arrangement_ = std::min(arrangement_, stale);
    if (isVisible()) arrange();
}

void WorldMap::arrange() {
    if (arrangement_ == Arrangement::Ready || arrangement_ == Arrangement::Arranging) return;
    const bool in_time = arrangement_ == Arrangement::Stale || time_order_stale_;
    if (arrangement_ == Arrangement::Stale) {
        newest_.reset();
        for (std::size_t i = 0; i < events_.size(); ++i)
            if (!newest_ || events_[i].time_utc > events_[*newest_].time_utc) newest_ = i;
    }
    if (events_.size() < ARRANGED_APART_FROM) {
        adopt(arranged_for(events_, location_.lon, threshold_, in_time), in_time);
        return;
    }
    // Nothing answers for the events until their dots come; the picture stays as it was.
    dots_.clear();
    draw_order_.clear();
    if (in_time) {
        time_order_.clear();
        time_order_stale_ = true;
    }
    arrangement_ = Arrangement::Arranging;
    const std::uint64_t number = ++arranging_;
    QThreadPool::globalInstance()->start([guard = QPointer<WorldMap>(this), number,
                                          events = events_, lon = location_.lon,
                                          threshold = threshold_, in_time] {
        Arranged arranged = arranged_for(events, lon, threshold, in_time);
        // Handed back through the application, which outlives every widget: the map may be
        // gone by then.
        QMetaObject::invokeMethod(
            qApp,
            [guard, number, in_time, arranged = std::move(arranged)]() mutable {
                if (!guard || guard->arranging_ != number) return;
                guard->adopt(std::move(arranged), in_time);
                guard->events_changed();
            },
            Qt::QueuedConnection);
    });
}

WorldMap::Arranged WorldMap::arranged_for(const ShownEvents& events, double centre_lon,
                                          double threshold, bool in_time) {
    Arranged a;
    const Equirectangular projection{centre_lon};
    a.dots.reserve(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const QuakeEvent& e = events[i];
        a.dots.push_back(
            {projection.x(e.lon),
             e.lat,
             {radius_for(e.mag), depth_class(e.depth_km), e.mag && *e.mag >= threshold,
              e.alert ? static_cast<int>(*e.alert) + 1 : 0, e.tsunami.value_or(false)}});
    }
    // Sorted on (radius, index) pairs: the radius grows with the magnitude, and the index keeps
    // equal ones in the order shown.
    std::vector<std::pair<double, std::size_t>> keys;
    keys.reserve(a.dots.size());
    for (std::size_t i = 0; i < a.dots.size(); ++i) keys.emplace_back(a.dots[i].look.radius, i);
    std::sort(keys.begin(), keys.end());
    a.draw_order.reserve(keys.size());
    for (const auto& key : keys) a.draw_order.push_back(key.second);
    if (!in_time) return a;
    a.time_order.resize(events.size());
    for (std::size_t i = 0; i < a.time_order.size(); ++i) a.time_order[i] = i;
    std::stable_sort(a.time_order.begin(), a.time_order.end(),
                     [&events](std::size_t x, std::size_t y) {
                         return events[x].time_utc < events[y].time_utc;
                     });
    std::string text = std::to_string(events.size()) +
                       (events.size() == 1 ? " earthquake drawn." : " earthquakes drawn.");
    if (const auto strongest = strongest_event(events))
        text += " Strongest: M" + fixed(*events[*strongest].mag, 1) + ", " +
                events[*strongest].place + ".";
    a.description = qtext(text);
    return a;
}

void WorldMap::adopt(Arranged arranged, bool in_time) {
    dots_ = std::move(arranged.dots);
    draw_order_ = std::move(arranged.draw_order);
    if (in_time) {
        time_order_ = std::move(arranged.time_order);
        time_order_stale_ = false;
        setAccessibleDescription(arranged.description);
    }
    arrangement_ = Arrangement::Ready;
}

void WorldMap::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    arrange();
    // Events that came while out of sight: many are drawn in steps, as in sight.
    if (layers_.state() == MapLayers::State::EventsStale) events_changed();
}

void WorldMap::events_changed() {
    // Events still being arranged are drawn once they come.
    if (arrangement_ == Arrangement::Arranging) return;
    // Many new events over a world already drawn go on in steps, between frames that show the
    // events before; else the next frame draws them whole.
    if (layers_.can_draw_in_steps() && arrangement_ == Arrangement::Ready &&
        draw_order_.size() > DOTS_PER_STEP) {
        layers_.begin_steps();  // anew: what was drawn in steps so far shows the events before
        next_dot_ = 0;
        step_timer_.start();
        return;
    }
    step_timer_.stop();
    layers_.events_changed();
    update();
}

void WorldMap::set_location(GeoPoint where, const QString& label) {
    if (where.lat == location_.lat && where.lon == location_.lon && label == label_) return;
    location_ = where;
    label_ = label;
    // The projection follows the place's longitude, so every event moves.
    arrange_when_shown(Arrangement::DotsStale);
    views_changed();
}

void WorldMap::set_other_places(std::vector<MapPlace> places) {
    if (places == other_places_) return;
    other_places_ = std::move(places);
    update();  // drawn over the layers each frame, as the watched place is
}

void WorldMap::set_distance_unit(DistanceUnit unit) {
    if (unit == distance_unit_) return;
    distance_unit_ = unit;
    views_changed();
}

void WorldMap::set_threshold(double magnitude) {
    threshold_ = magnitude;
    arrange_when_shown(Arrangement::DotsStale);
    events_changed();
}

void WorldMap::set_selected(std::optional<std::size_t> index) {
    if (index && *index >= events_.size()) index.reset();
    if (index == selected_) return;
    selected_ = index;
    update();
}

void WorldMap::reset_view() {
    view().reset();
    views_changed();
}

QRectF WorldMap::map_rect() const {
    return view().area();
}

QPointF WorldMap::to_pixel(GeoPoint where) const {
    return view().to_pixel(view().nearest_copy(Equirectangular{location_.lon}.x(where.lon)),
                           where.lat);
}

QPointF WorldMap::dot_pixel(const Dot& d) const {
    return view().to_pixel(view().nearest_copy(d.x), d.y);
}

QPolygonF WorldMap::ring_shape(const MapViewport& v, const std::vector<GeoPoint>& ring,
                               double turn) const {
    // Unwrapped from its first corner on, as the rings around the place are: an area across the
    // date line stays one shape.
    const double offset =
        wrap_longitude(ring.front().lon - location_.lon) - (ring.front().lon - location_.lon);
    QPolygonF shape;
    shape.reserve(static_cast<qsizetype>(ring.size()));
    for (const GeoPoint& g : ring)
        shape << v.to_pixel(g.lon - location_.lon + offset + turn, g.lat);
    return shape;
}

void WorldMap::set_warning_areas(std::vector<WarningArea> areas) {
    // The same answer again, as most are: the layers drawn stay good.
    if (areas == areas_) return;
    areas_ = std::move(areas);
    views_changed();
}

QString WorldMap::warning_at(QPointF pos) const {
    const MapViewport v = view();
    if (!v.area().contains(pos)) return {};
    for (const WarningArea& area : areas_)
        for (const std::vector<GeoPoint>& ring : area.rings)
            for (double turn : MapViewport::TURNS) {
                if (ring_shape(v, ring, turn).containsPoint(pos, Qt::OddEvenFill)) return area.name;
            }
    return {};
}

void WorldMap::views_changed() {
    step_timer_.stop();
    layers_.world_changed();
    update();
}

std::optional<std::size_t> WorldMap::event_at(QPointF pos) const {
    const MapViewport v = view();
    if (!v.area().contains(pos)) return std::nullopt;
    for (auto it = draw_order_.rbegin(); it != draw_order_.rend(); ++it) {
        const Dot& d = dots_[*it];
        const QPointF c = v.to_pixel(v.nearest_copy(d.x), d.y);
        // The smallest circles get a little slack, or they could hardly be hit.
        const double reach = std::max(d.look.radius, 3.0) + 1.0;
        const double dx = pos.x() - c.x();
        const double dy = pos.y() - c.y();
        if (dx * dx + dy * dy <= reach * reach) return *it;
    }
    return std::nullopt;
}

QString WorldMap::tooltip_for(const QuakeEvent& e) const {
    const double km = great_circle_km(location_, {e.lat, e.lon});
    const std::string flags = quake_flags_text(e);
    std::string here = shaking_here_text(e, location_, label_.toStdString());
    if (!here.empty()) here[0] = 'E';  // a line of its own: "Expected at ..."
    const std::string agency = agency_shaking_text(e);
    return qtext(fmt_ts(e.time_utc) + "\nM" + one_decimal_or_dashes(e.mag) + " | Depth " +
                 depth_or_dashes(e.depth_km) + "\n" + e.place + "\n" +
                 distance_from(km, label_.toStdString(), distance_unit_) +
                 (flags.empty() ? "" : "\n" + flags) + (here.empty() ? "" : "\n" + here) +
                 (agency.empty() ? "" : "\n" + agency));
}

QString WorldMap::place_tip() const {
    const std::string label = label_.toStdString();
    // With an event selected, what it brings here; else the strongest of the feed, as the
    // Overview says.
    if (selected_) {
        const QuakeEvent& e = events_[*selected_];
        if (const std::optional<double> intensity = intensity_at(e, location_))
            return qtext(label + "\nExpected here from M" + one_decimal_or_dashes(e.mag) + " " +
                         e.place + ": " + intensity_text(*intensity));
    }
    return qtext(label + "\n" + strongest_shaking_line(*events_.result(), location_, label));
}

namespace {

// The square a place's diamond takes.
QRectF mark_box(QPointF at) {
    return {at - QPointF(7, 7), QSizeF(14, 14)};
}

}  // namespace

std::vector<WorldMap::PlacedLabel> WorldMap::placed_labels() const {
    std::vector<PlacedLabel> out;
    out.reserve(other_places_.size() + 1);
    out.push_back({to_pixel(location_), label_, true, std::nullopt});
    for (const MapPlace& other : other_places_)
        out.push_back({to_pixel(other.where), other.label, false, std::nullopt});
    // What a label may not cover: every mark, the labels placed before it, the cross-hairs.
    std::vector<QRectF> taken;
    taken.reserve(2 * out.size() + 1);
    for (const PlacedLabel& l : out) taken.push_back(mark_box(l.mark));
    if (selected_ && *selected_ < dots_.size()) {
        const Dot& d = dots_[*selected_];
        const double reach = d.look.radius + 14;
        taken.emplace_back(dot_pixel(d) - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
    }
    const QRectF room = rect();
    // The watched place first: it keeps its place to the right whenever it can.
    for (PlacedLabel& l : out) {
        const QFontMetricsF metrics(l.watched ? FONT_UI_B.font() : FONT_UI.font());
        const QSizeF size(metrics.horizontalAdvance(l.label) + 8, metrics.height() + 2);
        const double gap = (l.watched ? 6 : 5) + 4;
        const double w = size.width(), h = size.height();
        // Right, left, above, below, then the four corners.
        const QPointF offsets[] = {{gap, -h / 2},
                                   {-gap - w, -h / 2},
                                   {-w / 2, -gap - h},
                                   {-w / 2, gap},
                                   {gap - 4, -gap - h + 2},
                                   {gap - 4, gap - 2},
                                   {-gap - w + 4, -gap - h + 2},
                                   {-gap - w + 4, gap - 2}};
        for (const QPointF& offset : offsets) {
            const QRectF plate(l.mark + offset, size);
            if (!room.contains(plate)) continue;
            if (std::ranges::any_of(taken,
                                    [&plate](const QRectF& t) { return t.intersects(plate); }))
                continue;
            l.plate = plate;
            taken.push_back(plate);
            break;
        }
    }
    return out;
}

namespace {

// The diamond and its label's plate, where it is drawn.
bool on_place(const WorldMap::PlacedLabel& place, QPointF pos) {
    return mark_box(place.mark).contains(pos) || (place.plate && place.plate->contains(pos));
}

}  // namespace

bool WorldMap::place_at(QPointF pos) const {
    return on_place(placed_labels().front(), pos);
}

QString WorldMap::tip_at(QPoint pos) const {
    if (const std::optional<std::size_t> hit = event_at(pos)) return tooltip_for(events_[*hit]);
    // The watched place tells its shaking; another names itself (its label may have found no
    // room to be drawn).
    const std::vector<PlacedLabel> labels = placed_labels();
    if (on_place(labels.front(), pos)) return place_tip();
    for (auto l = labels.begin() + 1; l != labels.end(); ++l)
        if (on_place(*l, pos)) return l->label;
    return warning_at(pos);
}

void WorldMap::paint_world(QPainter& p) const {
    const QRectF area = map_rect();
    // Beside the 2:1 world the card's own colour shows; the sea is the darkest panel colour.
    p.fillRect(rect(), QColor(C_PANEL));
    p.setClipRect(area);
    p.fillRect(area, QColor(C_BG));
    p.setRenderHint(QPainter::Antialiasing);
    paint_land(p);
    paint_graticule(p);
    paint_rings(p);
    paint_warning_areas(p);
}

void WorldMap::paint_warning_areas(QPainter& p) const {
    // Drawn least severe first (the list comes most severe first), so the gravest stays on top.
    const MapViewport v = view();
    for (auto area = areas_.rbegin(); area != areas_.rend(); ++area) {
        QColor fill = area->color;
        fill.setAlpha(70);
        p.setPen(QPen(area->color, 1.4));
        p.setBrush(fill);
        for (const std::vector<GeoPoint>& ring : area->rings)
            for (double turn : MapViewport::TURNS) {
                p.drawPolygon(ring_shape(v, ring, turn));
            }
    }
}

void WorldMap::paint_land(QPainter& p) const {
    // The outline spans longitudes -180..180; drawn once more a world to either side, it fills
    // whatever part of the centred window lies beyond the date line.
    const WorldPaths& world = world_paths();
    const MapViewport v = view();
    QPen coast(with_alpha(C_MUTED, 150), 0);
    QPen border(with_alpha(C_MUTED, 70), 0);
    for (double turn : MapViewport::TURNS) {
        const double shift = turn - location_.lon;
        if (180.0 + shift < v.visible_left() || -180.0 + shift > v.visible_right()) continue;
        p.setTransform(v.degrees_to_pixels(shift));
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
}

void WorldMap::paint_graticule(QPainter& p) const {
    const MapViewport v = view();
    const QRectF area = v.area();
    p.setPen(QPen(with_alpha(C_MUTED, 40), 1));
    for (int lon = -180; lon < 180; lon += 30) {
        const double x = v.to_pixel(v.nearest_copy(wrap_longitude(lon - location_.lon)), 0).x();
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    for (int lat = -60; lat <= 60; lat += 30) {
        const double y = v.to_pixel(0, lat).y();
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
}

void WorldMap::paint_rings(QPainter& p) const {
    // The rings are true small circles: unwrapped, a ring around a pole runs one full turn and
    // stays open; each is drawn a world to either side as well.
    const MapViewport v = view();
    QPen ring(with_alpha(C_ACCENT, 110), 1.2, Qt::DashLine);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    const bool miles = distance_unit_ == DistanceUnit::Miles;
    for (double radius : miles ? std::span<const double>(RINGS_IN_MILES) : std::span(RINGS)) {
        const std::vector<GeoPoint> circle = small_circle(location_, km_of(radius, distance_unit_));
        for (double turn : MapViewport::TURNS) p.drawPolyline(ring_shape(v, circle, turn));
    }
}

void WorldMap::paint_location(QPainter& p) const {
    const std::vector<PlacedLabel> labels = placed_labels();
    // The others first, so that the watched place's mark lies on top.
    for (auto l = labels.rbegin(); l != labels.rend(); ++l) paint_place(p, *l);
}

void WorldMap::paint_place(QPainter& p, const PlacedLabel& place) const {
    const QPointF here = place.mark;
    const bool watched = place.watched;
    const double r = watched ? 6 : 5;
    if (watched) {
        p.setPen(QPen(QColor(C_BG), 1.5));
        p.setBrush(QColor(C_ACCENT));
    } else {
        p.setPen(QPen(QColor(C_ACCENT), 1.5));
        p.setBrush(QColor(C_BG));
    }
    const QPointF diamond[] = {here + QPointF(0, -r), here + QPointF(r, 0), here + QPointF(0, r),
                               here + QPointF(-r, 0)};
    p.drawPolygon(diamond, 4);
    // The label on a dark plate, so it reads over land, sea and events alike.
    if (!place.plate) return;
    p.setFont(watched ? FONT_UI_B.font() : FONT_UI.font());
    p.setPen(Qt::NoPen);
    p.setBrush(with_alpha(C_BG, 190));
    p.drawRoundedRect(*place.plate, 3, 3);
    p.setPen(QColor(watched ? C_FG : C_MUTED));
    p.drawText(*place.plate, Qt::AlignCenter, place.label);
}

void WorldMap::paint_events(QPainter& p) {
    paint_dots(p, 0, draw_order_.size());
    paint_legend(p);
}

void WorldMap::paint_dots(QPainter& p, std::size_t from, std::size_t to) {
    const MapViewport& v = view();
    const QRectF area = v.area();
    p.setClipRect(area);
    p.setRenderHint(QPainter::Antialiasing);
    for (std::size_t k = from; k < to; ++k) {
        const Dot& d = dots_[draw_order_[k]];
        const double r = d.look.radius;
        // Near the edge of a wrapped view a circle may show on both sides.
        const double x = v.nearest_copy(d.x);
        for (double turn : MapViewport::TURNS) {
            const QPointF c = v.to_pixel(x + turn, d.y);
            if (area.adjusted(-r, -r, r, r).contains(c))
                sprites_.draw(p, c, d.look, devicePixelRatioF());
        }
    }
}

void WorldMap::paint_legend(QPainter& p) {
    const QRectF area = map_rect();
    p.setFont(FONT_UI.font());
    const QFontMetricsF metrics(p.font());
    const double line = metrics.height() + 2;
    const QString alert_text = qtext("M \u2265 " + fixed(threshold_, 1));
    const int rows = DEPTH_CLASS_COUNT + 3;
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
    for (int c = 0; c < DEPTH_CLASS_COUNT; ++c) {
        sprites_.draw(p, QPointF(x, y), {4.5, c, false}, devicePixelRatioF());
        entry(DEPTH_CLASS_NAMES[static_cast<std::size_t>(c)]);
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

void WorldMap::draw_step() {
    if (layers_.state() != MapLayers::State::DrawingInSteps) return;
    const std::size_t to = std::min(next_dot_ + DOTS_PER_STEP, draw_order_.size());
    {
        QPainter layer(&layers_.next());
        paint_dots(layer, next_dot_, to);
        if (to == draw_order_.size()) paint_legend(layer);
    }
    next_dot_ = to;
    if (to < draw_order_.size()) {
        step_timer_.start();
        return;
    }
    layers_.steps_done();
    update();
}

void WorldMap::draw_stale_layers() {
    // A new screen may bring another pixel ratio without a resize.
    const QSize pixels = size() * devicePixelRatioF();
    if (layers_.size() != pixels) {
        step_timer_.stop();
        layers_.resize(pixels, devicePixelRatioF());
    }
    if (layers_.state() == MapLayers::State::Stale) {
        QPainter layer(&layers_.world());
        paint_world(layer);
        layers_.world_drawn();
    }
    // The events are drawn onto a copy of the world, so that a frame is one opaque copy.
    if (layers_.state() == MapLayers::State::EventsStale) {
        QPainter layer(&layers_.events_on_world());
        paint_events(layer);
        layers_.events_drawn();
    }
}

void WorldMap::paintEvent(QPaintEvent*) {
    draw_stale_layers();
    QPainter p(this);
    p.drawImage(0, 0, layers_.shown());
    p.setClipRect(map_rect());
    p.setRenderHint(QPainter::Antialiasing);
    paint_location(p);
    p.setBrush(Qt::NoBrush);
    paint_marks(p);
    if (hasFocus()) {
        // Where the keys go: a frame around the world.
        p.setClipping(false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(C_ACCENT), 2));
        p.drawRect(map_rect().adjusted(1, 1, -1, -1));
    }
}

void WorldMap::paint_marks(QPainter& p) const {
    // The newest event ringed, the selected one in cross-hairs.
    // Until their dots come, events are known but not yet drawn.
    if (newest_ && *newest_ < dots_.size()) {
        const Dot& d = dots_[*newest_];
        p.setPen(QPen(QColor(C_FG), 1.2));
        p.drawEllipse(dot_pixel(d), d.look.radius + 4, d.look.radius + 4);
    }
    if (selected_ && *selected_ < dots_.size()) {
        paint_shaking_rings(p, events_[*selected_]);
        const Dot& d = dots_[*selected_];
        const QPointF c = dot_pixel(d);
        const double r = d.look.radius + 7;
        p.setPen(QPen(QColor(C_ACCENT), 2));
        p.drawEllipse(c, r, r);
        p.drawLine(c + QPointF(r, 0), c + QPointF(r + 6, 0));
        p.drawLine(c - QPointF(r, 0), c - QPointF(r + 6, 0));
        p.drawLine(c + QPointF(0, r), c + QPointF(0, r + 6));
        p.drawLine(c - QPointF(0, r), c - QPointF(0, r + 6));
    }
}

void WorldMap::paint_shaking_rings(QPainter& p, const QuakeEvent& e) const {
    const MapViewport v = view();
    p.setBrush(Qt::NoBrush);
    p.setFont(FONT_UI_B.font());
    const std::vector<ShakingRing> rings = shaking_rings(e);
    for (const ShakingRing& ring : rings) {
        const QColor color(shaking_color(ring.level));
        p.setPen(QPen(color, 1.4));
        const std::vector<GeoPoint> circle = small_circle({e.lat, e.lon}, ring.km);
        for (double turn : MapViewport::TURNS) p.drawPolyline(ring_shape(v, circle, turn));
        // The numeral where the ring crosses north of the event.
        const QPointF top = to_pixel(circle.front());
        p.drawText(top + QPointF(3, -3), roman_numeral(ring.level));
    }
    if (rings.empty()) return;
    // The legend's entry for the rings, just above the legend.
    const QRectF area = map_rect();
    p.setFont(FONT_UI.font());
    const double line = QFontMetricsF(p.font()).height() + 2;
    const double legend_top = area.bottom() - 10 - (DEPTH_CLASS_COUNT + 3) * line - 8;
    const QString text = qtext(shaking_rings_legend(rings));
    const double width = QFontMetricsF(p.font()).horizontalAdvance(text) + 14;
    const QRectF box(area.left() + 10, legend_top - line - 12, width, line + 6);
    p.setPen(QPen(with_alpha(C_MUTED, 80), 1));
    p.setBrush(with_alpha(C_BG, 200));
    p.drawRoundedRect(box, 4, 4);
    p.setPen(QColor(C_FG));
    p.drawText(box.adjusted(8, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
}

void WorldMap::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    step_timer_.stop();
    layers_.resize(size() * devicePixelRatioF(), devicePixelRatioF());
    update();
}

bool WorldMap::event(QEvent* e) {
    // The focus frame comes and goes with the focus.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) update();
    return HoverTipWidget::event(e);
}

void WorldMap::zoom_around(QPointF pos, double factor) {
    view().zoom_around(pos, factor);
    views_changed();
}

void WorldMap::wheelEvent(QWheelEvent* e) {
    zoom_around(e->position(), std::pow(1.25, e->angleDelta().y() / 120.0));
    e->accept();
}

void WorldMap::choose(std::size_t index) {
    set_selected(index);
    // An event whose dot is still to come is chosen where it is.
    if (index < dots_.size() && !map_rect().contains(dot_pixel(dots_[index]))) {
        const Dot& d = dots_[index];
        view().centre_on(d.x, d.y);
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
    const double step = 45.0 / view().zoom();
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
            view().pan(e->key() == Qt::Key_Left    ? -step
                       : e->key() == Qt::Key_Right ? step
                                                   : 0,
                       e->key() == Qt::Key_Up     ? step
                       : e->key() == Qt::Key_Down ? -step
                                                  : 0);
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
    press_centre_ = view().centre();
}

void WorldMap::mouseMoveEvent(QMouseEvent* e) {
    if (!pressed_) return QWidget::mouseMoveEvent(e);
    const QPoint moved = e->position().toPoint() - press_pos_;
    if (!dragging_ && moved.manhattanLength() < QApplication::startDragDistance()) return;
    if (!dragging_) setCursor(Qt::ClosedHandCursor);
    dragging_ = true;
    const double s = view().pixels_per_degree();
    view().centre_on(press_centre_.x() - moved.x() / s, press_centre_.y() + moved.y() / s);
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
    if (const auto hit = event_at(e->position())) {
        emit event_opened(*hit);
        return;
    }
    reset_view();
}

}  // namespace nimbrel

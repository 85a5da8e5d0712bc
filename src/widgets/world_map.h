// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QTimer>
#include <optional>
#include <vector>

#include "event_sprites.h"
#include "foundation/geo/geo.h"
#include "foundation/quakes/shown_events.h"
#include "foundation/records.h"
#include "foundation/text/units.h"
#include "hover_tip_widget.h"
#include "map_layers.h"
#include "map_viewport.h"

namespace nimbrel {

// An official warning's area on the map: its outer rings, the colour of its severity and the
// name shown on hover.
struct WarningArea {
    std::vector<std::vector<GeoPoint>> rings;
    QColor color;
    QString name;

    bool operator==(const WarningArea&) const = default;
};

// A world map of earthquakes on an equirectangular projection centred on the watched place's
// longitude: land and borders, a 30-degree graticule, two rings around the place (500 and 1,000
// km, or 300 and 600 miles), one circle per event. Wheel zooms around the pointer, dragging pans, a
// double click away from the events shows the whole world again. Zoomed in, the world wraps when
// panned sideways. Keys: + and - zoom, the arrows pan, 0 or Home show the whole world, Page Up and
// Page Down select the previous (older) and next (newer) event, Escape clears the selection.
//
// Painting reuses two cached layers (MapLayers): the world with the rings (drawn anew when the
// size, the view or the place changes) and that world with the events and the legend on it
// (drawn anew when they, the threshold or the view change; a new set of many events in steps).
// A frame copies the second and draws the place, the newest event and the selection on top.
class WorldMap : public HoverTipWidget {
    Q_OBJECT

  public:
    static constexpr double MAX_ZOOM = MapViewport::MAX_ZOOM;
    // The rings' radii in the unit of distance chosen.
    static constexpr double RINGS[] = {500.0, 1000.0};
    static constexpr double RINGS_IN_MILES[] = {300.0, 600.0};

    explicit WorldMap(QWidget* parent = nullptr);

    // Replaces the events; the view stays as it is and the selection is dropped.
    void set_events(ShownEvents events);
    void set_location(GeoPoint where, const QString& label);
    // The places beside the watched one, each marked with its label (the rings stay around the
    // watched place).
    struct MapPlace {
        GeoPoint where;
        QString label;
        bool operator==(const MapPlace&) const = default;
    };
    void set_other_places(std::vector<MapPlace> places);
    const std::vector<MapPlace>& other_places() const { return other_places_; }
    void set_threshold(double magnitude);
    // The unit of the rings and of the distances in tooltips.
    void set_distance_unit(DistanceUnit unit);
    // The official warnings' areas, drawn under the events.
    void set_warning_areas(std::vector<WarningArea> areas);
    const std::vector<WarningArea>& warning_areas() const { return areas_; }
    // The name of the warning whose area holds a point, the most severe first; empty for none.
    QString warning_at(QPointF pos) const;
    // Whether a point is on the watched place's mark or its label, and that mark's tooltip: the
    // shaking expected there from the selected event, or the strongest of the feed.
    bool place_at(QPointF pos) const;
    QString place_tip() const;
    // Each place's label as drawn: the watched place first, then the others in their order. A
    // label sits beside its mark where it covers no other label, mark or the selection's
    // cross-hairs; one that finds no such room is not drawn (none), and its mark tells it on
    // hover.
    struct PlacedLabel {
        QPointF mark;
        QString label;
        bool watched = false;
        std::optional<QRectF> plate;
    };
    std::vector<PlacedLabel> placed_labels() const;
    void set_selected(std::optional<std::size_t> index);
    void reset_view();

    const ShownEvents& events() const { return events_; }
    std::optional<std::size_t> selected() const { return selected_; }
    GeoPoint location() const { return location_; }
    const QString& label() const { return label_; }
    DistanceUnit distance_unit() const { return distance_unit_; }
    double zoom() const { return view_.zoom(); }
    // Whether a new set of events is still being drawn in steps, or arranged on a worker.
    bool drawing_in_steps() const { return layers_.state() == MapLayers::State::DrawingInSteps; }
    bool arranging() const { return arrangement_ == Arrangement::Arranging; }
    // The area the world fills: the largest 2:1 rectangle in the middle of the widget.
    QRectF map_rect() const;
    // Where a place is drawn in widget coordinates, at the current zoom and pan.
    QPointF to_pixel(GeoPoint where) const;
    // The topmost event drawn under a point, if any.
    std::optional<std::size_t> event_at(QPointF pos) const;
    // The circle's radius in pixels for a magnitude; events without one are drawn smallest.
    static double radius_for(const std::optional<double>& magnitude);

  signals:
    // A click on an event, or on the map away from every event.
    void event_clicked(std::size_t index);
    void background_clicked();
    // A double click on an event; elsewhere a double click shows the whole world.
    void event_opened(std::size_t index);

  protected:
    QString tip_at(QPoint pos) const override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

  private:
    // One event as drawn: its place on the projection (degrees) and its look.
    struct Dot {
        double x;
        double y;
        EventLook look;
    };

    // The view changed: zoom, centre or size.
    void zoom_around(QPointF pos, double factor);
    // Selects an event as a click on it does, bringing it into view when it is outside.
    void choose(std::size_t index);
    void step_in_time(int direction);
    // How much of the events' arrangement (their dots, the order they are drawn and stepped
    // through in time, the newest) is out of date, or whether a worker is working it out.
    enum class Arrangement { Stale, DotsStale, Arranging, Ready };
    // Marks the arrangement out of date as far as `stale`, and brings it up to date at once
    // when the map is in sight; else showEvent does.
    void arrange_when_shown(Arrangement stale);
    void arrange();
    // What is worked out from a set of events before they are drawn: their dots, the order they
    // are drawn in, the order in time (when asked for) and what a screen reader is told. A set of
    // many is worked out on a worker, so that the window does not wait for it; until it comes,
    // the map shows the events it showed before and answers for none.
    struct Arranged {
        std::vector<Dot> dots;
        std::vector<std::size_t> draw_order;
        std::vector<std::size_t> time_order;
        QString description;
    };
    static Arranged arranged_for(const ShownEvents& events, double centre_lon, double threshold,
                                 bool in_time);
    // Takes an arrangement worked out for the events as they now are.
    void adopt(Arranged arranged, bool in_time);
    void views_changed();
    // The events or their looks changed, the view did not.
    void events_changed();
    void draw_step();
    // Brings the layers up to date, but for a set of events still drawn in steps.
    void draw_stale_layers();
    void paint_dots(QPainter& p, std::size_t from, std::size_t to);
    void paint_world(QPainter& p) const;
    void paint_land(QPainter& p) const;
    void paint_graticule(QPainter& p) const;
    void paint_rings(QPainter& p) const;
    void paint_warning_areas(QPainter& p) const;
    // A ring (a warning's area, a circle around a place) in widget coordinates, unwrapped from
    // its first point on, a whole turn east or west for `turn`.
    QPolygonF ring_shape(const MapViewport& v, const std::vector<GeoPoint>& ring,
                         double turn) const;
    void paint_location(QPainter& p) const;
    // A place's diamond and its label on a dark plate; the watched one filled, the others hollow.
    void paint_place(QPainter& p, const PlacedLabel& place) const;
    void paint_events(QPainter& p);
    void paint_legend(QPainter& p);
    void paint_marks(QPainter& p) const;
    void paint_shaking_rings(QPainter& p, const QuakeEvent& e) const;
    QPointF dot_pixel(const Dot& d) const;
    QString tooltip_for(const QuakeEvent& e) const;

    ShownEvents events_;
    Arrangement arrangement_ = Arrangement::Ready;
    std::vector<Dot> dots_;
    // Indices of dots_ from smallest to largest, so large events stay visible on top.
    std::vector<std::size_t> draw_order_;
    // Indices of events_ from oldest to newest, for stepping through them by keyboard.
    std::vector<std::size_t> time_order_;
    std::optional<std::size_t> newest_;
    // Whether the order in time is still to come with the arrangement under way.
    bool time_order_stale_ = false;
    // The number of the newest arrangement asked of a worker; what an older one brings is
    // dropped.
    std::uint64_t arranging_ = 0;
    std::optional<std::size_t> selected_;
    GeoPoint location_{0.0, 0.0};
    QString label_;
    std::vector<MapPlace> other_places_;
    DistanceUnit distance_unit_ = DistanceUnit::Kilometres;
    double threshold_ = 0.0;
    std::vector<WarningArea> areas_;

    // The view at the widget's size as it now is, shown or not (a hidden widget hears of its
    // size only once shown).
    MapViewport& view() {
        view_.set_widget_size(size());
        return view_;
    }
    MapViewport view() const {
        MapViewport at_size = view_;
        at_size.set_widget_size(size());
        return at_size;
    }
    MapViewport view_;

    QPoint press_pos_;
    QPointF press_centre_;
    bool pressed_ = false;
    bool dragging_ = false;

    MapLayers layers_;
    // A new set of many events is drawn in steps of this many, one per pass of the event loop,
    // so that no step keeps the window from answering for long; the frames meanwhile show the
    // layer before. A change of the view or the size draws it whole at once.
    static constexpr std::size_t DOTS_PER_STEP = 1000;
    // Sets of at least this many events are arranged on a worker (a month's feed takes some
    // milliseconds, a year's archive tens of them).
    static constexpr std::size_t ARRANGED_APART_FROM = 4000;
    QTimer step_timer_;
    std::size_t next_dot_ = 0;
    EventSprites sprites_;
};

}  // namespace nimbrel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

namespace nimbrel {

// The world map's two cached pictures and how far they are up to date: the world (land,
// graticule, rings), and the world with the events and the legend on it, which every frame
// copies. Their buffers are made when the widget's size changes and drawn into again after, so
// that a new picture touches no new memory (on some machines a new buffer's first touch costs
// more than drawing it).
class MapLayers {
  public:
    enum class State {
        // The world must be drawn, then the events on it.
        Stale,
        // The world is drawn; the events must be drawn on it.
        EventsStale,
        // A new set of events is being drawn onto a copy of the world, a part at a time; the
        // frames show the events before meanwhile.
        DrawingInSteps,
        // Both pictures show what the map holds.
        Ready,
    };

    // The size in device pixels, and how many of them make one of the widget's; everything is
    // drawn anew.
    void resize(QSize pixels, qreal pixel_ratio);
    QSize size() const { return world_.size(); }
    State state() const { return state_; }

    // What the map shows changed: its view (everything), or only its events.
    void world_changed() { state_ = State::Stale; }
    void events_changed();

    // The world, to be drawn while Stale; then EventsStale.
    QImage& world() { return world_; }
    void world_drawn();
    // The events layer holding a fresh copy of the world, to draw the events on while
    // EventsStale; then Ready.
    QImage& events_on_world();
    void events_drawn();

    // A fresh copy of the world to draw the events on in steps; finished, it becomes the events
    // layer. Only with the world drawn and some events layer at this size to show meanwhile.
    bool can_draw_in_steps() const { return state_ != State::Stale && events_drawn_once_; }
    QImage& begin_steps();
    QImage& next() { return next_; }
    void steps_done();

    // What a frame copies: the events on the world, as of the last time they were drawn.
    const QImage& shown() const { return events_; }

  private:
    static void copy_into(QImage& target, const QImage& source);

    State state_ = State::Stale;
    bool events_drawn_once_ = false;
    QImage world_;
    QImage events_;
    QImage next_;
};

}  // namespace nimbrel

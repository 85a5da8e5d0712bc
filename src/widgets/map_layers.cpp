// SPDX-License-Identifier: GPL-3.0-or-later
#include "map_layers.h"

#include <QPainter>
#include <utility>

namespace nimbrel {

// Keeps the map's pictures and moves the state from Stale through EventsStale to Ready as the
// caller reports each drawing done. Drawing in steps fills a spare picture, shown once finished.
void MapLayers::resize(QSize pixels, qreal pixel_ratio) {
    // Opaque pictures: copying one onto another or onto the window blends nothing.
    for (QImage* layer : {&world_, &events_, &next_}) {
        *layer = QImage(pixels, QImage::Format_RGB32);
        layer->setDevicePixelRatio(pixel_ratio);
    }
    state_ = State::Stale;
    // The new buffers hold no events yet, so there is nothing to show during steps.
    events_drawn_once_ = false;
}

void MapLayers::events_changed() {
    // Stale stays, as the world must be drawn first; steps under way are given up.
    if (state_ != State::Stale) state_ = State::EventsStale;
}

void MapLayers::world_drawn() {
    state_ = State::EventsStale;
}

QImage& MapLayers::events_on_world() {
    copy_into(events_, world_);
    return events_;
}

void MapLayers::events_drawn() {
    state_ = State::Ready;
    events_drawn_once_ = true;
}

QImage& MapLayers::begin_steps() {
    copy_into(next_, world_);
    state_ = State::DrawingInSteps;
    return next_;
}

void MapLayers::steps_done() {
    // The events picture shown until now becomes the spare, with no pixels copied.
    std::swap(events_, next_);
    state_ = State::Ready;
    events_drawn_once_ = true;
}

void MapLayers::copy_into(QImage& target, const QImage& source) {
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, source);
}

}  // namespace nimbrel

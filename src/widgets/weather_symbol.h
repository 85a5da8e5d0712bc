// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>

#include "foundation/weather/weather_words.h"

class QPainter;

namespace nimbrel {

// Draws the weather as a small picture inside `box` (square is best): sun, clouds, drops,
// flakes, a bolt, bands of fog; a question mark for an unknown code.
void paint_weather_symbol(QPainter& p, const QRectF& box, WeatherSymbol symbol);

}  // namespace nimbrel

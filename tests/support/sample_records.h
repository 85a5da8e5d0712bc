// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "foundation/quakes/shown_events.h"
#include "foundation/records.h"

namespace nimbrel::testing {

// An earthquake with the fields a test cares about; the rest plausible.
QuakeEvent sample_quake(std::optional<double> mag, std::string place = "10 km N of Testville",
                        std::optional<double> depth_km = 12.5,
                        std::string url = "https://quakes.test/event");

// The events of `result` at `indices`, in that order.
ShownEvents shown_of(std::shared_ptr<const std::vector<QuakeEvent>> result,
                     ShownEvents::Indices indices);

// A weather reading for "Testville" at (51.5, -0.12) with a small raw answer.
WeatherSnapshot sample_weather(std::optional<double> temperature_c,
                               std::optional<double> windspeed_kmh,
                               std::optional<double> winddirection_deg = 188.0);

}  // namespace nimbrel::testing

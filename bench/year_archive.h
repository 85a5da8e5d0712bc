// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <vector>

#include "foundation/places/places.h"
#include "foundation/records.h"

namespace nimbrel::bench {

// The places of a year's archive: the watched place (the default one) and nine beside it.
std::vector<SavedPlace> year_places();

// Makes at `file` the archive a year of watching would leave: a reading of each of the ten
// places every two minutes (2.6 million), a year of the week feed's events (the real week's,
// once for each week: some 79,000), the watched place's hourly forecasts of the last eight days
// and the newest answers of each place, all ending at `now`. Prints how long it took.
void make_year_archive(const std::filesystem::path& file, TimePoint now);

// The year's events as the archive gives them back: the week feed's for each of the 52 weeks
// before `now`, newest first.
std::vector<QuakeEvent> year_of_events(TimePoint now);

// A month-size result (the month-size feed's 9,400 events) with identities no archive has yet:
// `run` makes each call's its own.
std::vector<QuakeEvent> new_month_result(int run, TimePoint now);

}  // namespace nimbrel::bench

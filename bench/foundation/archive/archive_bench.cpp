// SPDX-License-Identifier: GPL-3.0-or-later
// The archive after a year of watching (ten places' readings every two minutes, a year of the
// week feed's events): a month-size result stored (new, and again as nothing new), a reading
// stored, every event read back, a page of the Earthquakes tab's view of them, the start's last
// known state, a place's past days, the whole file checked, and the file's size on the disk.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_support.h"
#include "foundation/archive/archive.h"
#include "foundation/settings/settings.h"
#include "foundation/text/values.h"
#include "support/temp_dir.h"
#include "year_archive.h"

namespace {

using namespace nimbrel;

const TimePoint NOW = utc_now();

const std::filesystem::path& year_file() {
    static testing::TempDir dir;
    static const std::filesystem::path file = [] {
        const std::filesystem::path f = dir / ARCHIVE_FILE_NAME;
        bench::make_year_archive(f, NOW);
        return f;
    }();
    return file;
}

Archive& archive() {
    static Archive a(year_file());
    return a;
}

void store_month_new(benchmark::State& state) {
    static int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<QuakeEvent> events = bench::new_month_result(run++, NOW);
        state.ResumeTiming();
        archive().store_quakes("all_month", events, NOW);
    }
}
BENCHMARK(store_month_new)->Unit(benchmark::kMillisecond)->Iterations(5);

void store_month_again(benchmark::State& state) {
    const std::vector<QuakeEvent> events = bench::new_month_result(-1, NOW);
    archive().store_quakes("all_month", events, NOW);
    for (auto _ : state) archive().store_quakes("all_month", events, NOW);
}
BENCHMARK(store_month_again)->Unit(benchmark::kMillisecond);

void store_reading(benchmark::State& state) {
    WeatherSnapshot r{NOW, DEFAULT_LOCATION_LABEL, DEFAULT_LAT, DEFAULT_LON};
    r.temperature_c = 12.5;
    r.windspeed_kmh = 10;
    int minute = 0;
    for (auto _ : state) {
        r.fetched_at_utc = NOW + std::chrono::minutes(++minute);
        archive().store_reading(r);
    }
}
BENCHMARK(store_reading)->Unit(benchmark::kMicrosecond);

void read_all_events(benchmark::State& state) {
    std::size_t events = 0;
    for (auto _ : state) events = archive().events({}).size();
    state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(read_all_events)->Unit(benchmark::kMillisecond);

// The Earthquakes tab's page of the archive: its 500 rows and the counts, in an order (the
// argument: 0 newest first, 4 by the shaking here) through a filter by place.
void read_a_page_of_the_view(benchmark::State& state) {
    const EventView view{static_cast<QuakeOrder>(state.range(0)),
                         {"ca", std::nullopt, false},
                         {DEFAULT_LAT, DEFAULT_LON}};
    EventPage page;
    for (auto _ : state) page = archive().event_page({}, view, ARCHIVE_PAGE_EVENTS);
    state.counters["matching"] = static_cast<double>(page.matching);
    state.counters["total"] = static_cast<double>(page.total);
}
BENCHMARK(read_a_page_of_the_view)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

void read_the_last_known_state(benchmark::State& state) {
    std::vector<GeoPoint> places;
    for (const SavedPlace& p : bench::year_places()) places.push_back(p.point());
    for (auto _ : state) benchmark::DoNotOptimize(read_last_known(archive(), places, "all_day"));
}
BENCHMARK(read_the_last_known_state)->Unit(benchmark::kMillisecond);

void read_past_days_of_a_place(benchmark::State& state) {
    std::size_t readings = 0;
    for (auto _ : state)
        readings = read_past_days(archive(), {DEFAULT_LAT, DEFAULT_LON}, NOW).readings.size();
    state.counters["readings"] = static_cast<double>(readings);
}
BENCHMARK(read_past_days_of_a_place)->Unit(benchmark::kMillisecond);

void check_the_whole_file(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(archive().check());
}
BENCHMARK(check_the_whole_file)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    year_file();
    auto& r = bench::run_all(argc, argv);
    (void)r;
    const std::uint64_t bytes = archive().size_bytes();
    std::printf("the archive on the disk: %.1f MB (%.1f bytes per reading kept)\n",
                static_cast<double>(bytes) / 1e6, static_cast<double>(bytes) / 2628000.0);
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Stores one earthquake result after another into an archive until it is killed; the archive's
// kill test ends it with SIGKILL at random moments. Each result is 100 events never seen before;
// once a result is committed it writes one byte to its standard output.
// Usage: archive_storer <archive.sqlite> <name of the run, which starts each event's identity>
#include <unistd.h>

#include <string>

#include "foundation/archive/archive.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    using namespace nimbrel;
    Archive archive(argv[1]);
    const TimePoint start(std::chrono::seconds(1798000000));
    for (int result = 1;; ++result) {
        std::vector<QuakeEvent> events;
        for (int i = 0; i < 100; ++i) {
            QuakeEvent e{start + std::chrono::seconds(result * 100 + i),
                         2.5,
                         "Somewhere",
                         10.0,
                         35.0,
                         -118.0,
                         "https://earthquake.usgs.gov/earthquakes/eventpage/x"};
            e.id = std::string(argv[2]) + "-" + std::to_string(result) + "-" + std::to_string(i);
            e.updated_utc = e.time_utc;
            events.push_back(std::move(e));
        }
        archive.store_quakes("all_day", events, start + std::chrono::seconds(result));
        if (::write(STDOUT_FILENO, "r", 1) != 1) return 1;
    }
}

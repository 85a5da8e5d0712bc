// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/archive/archive_writer.h"
#include "foundation/quakes/shaking.h"
#include "widgets/ui_mailbox.h"

namespace nimbrel {

// The archive as the window knows it: everything seen is handed to the archive's own thread, and
// what is read back comes as a signal on the UI thread, which never waits for the file.
class ArchiveKeeper : public QObject {
    Q_OBJECT

  public:
    struct Options {
        // How long a store that could not be written waits to be tried again.
        std::chrono::milliseconds retry_after = std::chrono::minutes(1);
        std::function<TimePoint()> clock = utc_now;
    };

    ArchiveKeeper(std::filesystem::path file, Options options, QObject* parent = nullptr);
    // The stores given are written first; a read or upkeep under way is cut short.
    ~ArchiveKeeper() override;

    // --- what was seen ---
    void store_reading(WeatherSnapshot reading);
    void store_readings(std::vector<WeatherSnapshot> readings);
    void store_forecast(Forecast forecast);
    void store_warnings(WarningsResult result);
    void store_air(AirQuality air);
    // A feed's result, as it came; held, not copied.
    void store_quakes(std::string feed, std::shared_ptr<const std::vector<QuakeEvent>> events);

    // --- what is read back, each answered by its signal ---
    // The places (the watched one first) and the feed; the result's surveys are made for
    // `survey_at` off the UI thread, as a fetch worker makes them.
    void read_last_known(std::vector<GeoPoint> places, std::string feed,
                         std::vector<GeoPoint> survey_at);
    void read_past_days(GeoPoint place);
    // Numbered, so that the answer to a query a newer one replaced can be told apart: the
    // first `limit` events as the view shows them (0: all), and the counts.
    void read_events(std::uint64_t query, EventQuery what, EventView view, std::size_t limit);

    // --- keeping it ---
    // Forgets what is older than `keep` days (none: keeps all), now and then once a day.
    void keep_for(std::optional<std::chrono::days> keep);
    void clear();
    // Has SQLite look the whole file over; a damaged one is set aside.
    void check();

    // Returns once the archive's thread has done all it was given (tests and benchmarks).
    void wait_idle();

  signals:
    // Handed over whole: the feed's events are moved out, not copied.
    void last_known_read(const std::shared_ptr<nimbrel::LastKnown>& known,
                         const std::vector<nimbrel::PlaceSurvey>& surveys);
    void past_days_read(nimbrel::GeoPoint place, const nimbrel::PastDays& past);
    // Handed over whole: the events are moved out, not copied.
    void events_read(std::uint64_t query, const std::shared_ptr<nimbrel::EventPage>& page);
    // A feed's result was written: the archive's events include it now.
    void quakes_stored();
    void size_changed(std::uint64_t bytes);
    void told(const nimbrel::ArchiveNews& news);

  private:
    // Gives the writer a store and wakes it once the event loop runs again.
    void store(ArchiveWriter::Store job, std::string key = {});
    // Runs `step` on the UI thread, in this object's time: dropped should it be gone by then.
    void on_ui(std::function<void()> step);
    void forget_old();

    const Options options_;
    UiMailbox ui_;
    // The file's size as last told, so that an unchanged one is not told again.
    std::optional<std::uint64_t> size_;
    std::optional<std::chrono::days> keep_;
    QTimer daily_;
    // Wakes the writer once the event loop is back from drawing what was stored.
    QTimer wake_writer_;
    // Last, so that it ends first: nothing it tells reaches a half-gone keeper.
    std::unique_ptr<ArchiveWriter> writer_;
};

}  // namespace nimbrel

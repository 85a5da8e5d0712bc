// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/archive/archive_keeper.h"

namespace nimbrel {

namespace {

// Retention looks again this often; a day is what the setting speaks in.
constexpr std::chrono::hours FORGET_EVERY{24};

// A result is written once the window has drawn it: written beside the frame that shows it, it
// slows that frame down by half. A quarter of a second is long past the frame; a kill within it
// loses that result, as a kill while it is written would.
constexpr std::chrono::milliseconds STORE_AFTER{250};

}  // namespace

ArchiveKeeper::ArchiveKeeper(std::filesystem::path file, Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)), ui_(this) {
    daily_.setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(FORGET_EVERY));
    connect(&daily_, &QTimer::timeout, this, &ArchiveKeeper::forget_old);
    wake_writer_.setSingleShot(true);
    wake_writer_.setInterval(0);
    connect(&wake_writer_, &QTimer::timeout, this, [this] { writer_->wake(); });
    writer_ = std::make_unique<ArchiveWriter>(
        std::move(file),
        [this](const ArchiveNews& news) { on_ui([this, news] { emit told(news); }); },
        [this](std::uint64_t bytes) {
            on_ui([this, bytes] {
                if (size_ == bytes) return;
                size_ = bytes;
                emit size_changed(bytes);
            });
        },
        ArchiveWriter::Options{options_.retry_after, 200, options_.clock, STORE_AFTER});
}

ArchiveKeeper::~ArchiveKeeper() {
    writer_.reset();
}

void ArchiveKeeper::store(ArchiveWriter::Store job, std::string key) {
    // A store waits a quarter of a second anyway; the writer need not be woken beside the
    // frame that shows the result.
    writer_->store(std::move(job), std::move(key), ArchiveWriter::Wake::Later);
    if (!wake_writer_.isActive()) wake_writer_.start();
}

void ArchiveKeeper::on_ui(std::function<void()> step) {
    ui_.post(std::move(step));
}

void ArchiveKeeper::store_reading(WeatherSnapshot reading) {
    store([r = std::move(reading)](Archive& a) { a.store_reading(r); });
}

void ArchiveKeeper::store_readings(std::vector<WeatherSnapshot> readings) {
    if (readings.empty()) return;
    store([rs = std::move(readings)](Archive& a) { a.store_readings(rs); });
}

void ArchiveKeeper::store_forecast(Forecast forecast) {
    store([f = std::move(forecast), now = options_.clock()](Archive& a) {
        a.store_forecast(f, now);
    });
}

void ArchiveKeeper::store_warnings(WarningsResult result) {
    store([w = std::move(result)](Archive& a) { a.store_warnings(w); });
}

void ArchiveKeeper::store_air(AirQuality air) {
    store([air = std::move(air)](Archive& a) { a.store_air(air); });
}

void ArchiveKeeper::store_quakes(std::string feed,
                                 std::shared_ptr<const std::vector<QuakeEvent>> events) {
    // A feed's result holds thousands of events: a newer one replaces it while it waits.
    std::string key = "quakes " + feed;
    store(
        [this, feed = std::move(feed), events = std::move(events),
         fetched = options_.clock()](Archive& a) {
            a.store_quakes(feed, *events, fetched);
            on_ui([this] { emit quakes_stored(); });
        },
        std::move(key));
}

void ArchiveKeeper::read_last_known(std::vector<GeoPoint> places, std::string feed,
                                    std::vector<GeoPoint> survey_at) {
    writer_->read([this, places = std::move(places), feed = std::move(feed),
                   survey_at = std::move(survey_at)](Archive* a) {
        auto known = std::make_shared<LastKnown>();
        if (a != nullptr) *known = nimbrel::read_last_known(*a, places, feed);
        std::vector<PlaceSurvey> surveys;
        if (known->quakes)
            for (const GeoPoint& p : survey_at)
                surveys.push_back({p, survey_quakes(known->quakes->events, p)});
        on_ui([this, known = std::move(known), surveys = std::move(surveys)] {
            emit last_known_read(known, surveys);
        });
    });
}

void ArchiveKeeper::read_past_days(GeoPoint place) {
    writer_->read([this, place, now = options_.clock()](Archive* a) {
        PastDays past{now - PAST_DAYS_SHOWN, now, {}, {}, {}};
        if (a != nullptr) past = nimbrel::read_past_days(*a, place, now);
        on_ui([this, place, past = std::move(past)] { emit past_days_read(place, past); });
    });
}

void ArchiveKeeper::read_events(std::uint64_t query, EventQuery what, EventView view,
                                std::size_t limit) {
    writer_->read([this, query, what, view = std::move(view), limit](Archive* a) {
        auto page = std::make_shared<EventPage>(a != nullptr ? a->event_page(what, view, limit)
                                                             : EventPage{});
        on_ui([this, query, page = std::move(page)] { emit events_read(query, page); });
    });
}

void ArchiveKeeper::keep_for(std::optional<std::chrono::days> keep) {
    keep_ = keep;
    forget_old();
    daily_.start();
}

void ArchiveKeeper::forget_old() {
    if (!keep_) return;
    writer_->upkeep([cutoff = options_.clock() - *keep_](Archive& a) { a.forget_before(cutoff); });
}

void ArchiveKeeper::clear() {
    store([](Archive& a) { a.clear(); });
}

void ArchiveKeeper::check() {
    writer_->upkeep([](Archive& a) {
        if (!a.check()) throw ArchiveError(ArchiveError::Kind::Damaged, "quick_check failed");
    });
}

void ArchiveKeeper::wait_idle() {
    writer_->wait_idle();
}

}  // namespace nimbrel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "forecast_client.h"

#include <functional>

#include <cmath>

#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "http_client.h"
#include "open_meteo.h"

namespace nimbrel {

namespace {

// Builds the seven-day forecast request and turns its answer into a Forecast, throwing
// ForecastAnswerError where the shape is wrong. The variables asked for here are the keys read
// back later, so the two must change together. A Section wraps the hourly or the daily object and
// takes the length of its `time` list; the column readers hold each list to that length, which
// lets the rows be put together by plain indexing. Hours, sunrise and sunset are read as local
// times and then shifted to UTC, while the dates of the days stay local.
constexpr const char* HOURLY_VARIABLES =
    "temperature_2m,precipitation_probability,precipitation,weather_code,wind_speed_10m,"
    "wind_gusts_10m";
// Each of these has a read of its own in forecast_from_answer, and a list that is missing there
// throws: taking a name out here alone would make the answers unreadable.
constexpr const char* DAILY_VARIABLES =
    "weather_code,temperature_2m_max,temperature_2m_min,precipitation_sum,"
    "precipitation_probability_max,wind_gusts_10m_max,sunrise,sunset";

// Reads exactly `count` decimal digits, with no sign or space allowed: "07" gives 0 * 10 + 7 = 7,
// and "7 " gives nothing. The callers ask for four at most, so the int cannot overflow.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// One section of the answer ("hourly" or "daily"): its arrays, all of the length of `time`.
class Section {
  public:
    // Keeps pointers to the name and into the answer, not copies, so both must outlive the
    // Section.
    Section(const Json& answer, const char* name) : name_(name) {
        const Json* section = answer.find(name);
        if (section == nullptr) throw ForecastAnswerError(std::string("'") + name + "' is missing");
        if (!section->is_object())
            throw ForecastAnswerError(std::string("'") + name + "' is not an object");
        object_ = &section->as_object();
        // Uses list() rather than array(), which would compare the size with a length_ that is
        // still 0. object_ must be set by now, as list() reads it.
        length_ = list("time").size();
    }

    std::size_t length() const { return length_; }

    // With 168 times and 167 temperatures this throws "'hourly.temperature_2m' has 167 values for
    // 168 times" rather than let the rows slip or an index run past the end.
    const JsonArray& array(const char* key) const {
        const JsonArray& values = list(key);
        if (values.size() != length_)
            throw ForecastAnswerError(where(key) + " has " + std::to_string(values.size()) +
                                      " values for " + std::to_string(length_) + " times");
        return values;
    }

    // Each value of the list as a number, absent where null.
    std::vector<std::optional<double>> numbers(const char* key) const {
        std::vector<std::optional<double>> out;
        // A null takes up its place as an absent value, so index i means the same hour or day in
        // every column.
        for (const Json& value : array(key)) {
            if (value.is_null())
                out.emplace_back();
            else if (value.is_number())
                out.emplace_back(safe_float(&value, std::nullopt));
            else
                throw ForecastAnswerError(where(key) + " holds " + plain_text_of(value) +
                                          ", not a number");
        }
        return out;
    }

    // Goes through numbers() and then demands a whole number from 0 to 1000, so the cast loses
    // nothing: 61.0 becomes 61, while 61.5 and -1 throw.
    std::vector<std::optional<std::int64_t>> codes(const char* key) const {
        std::vector<std::optional<std::int64_t>> out;
        for (const std::optional<double>& value : numbers(key)) {
            if (value && (*value != std::floor(*value) || *value < 0 || *value > 1000))
                throw ForecastAnswerError(where(key) + " holds " + plain_text(*value) +
                                          ", not a weather code");
            out.push_back(value ? std::optional<std::int64_t>(static_cast<std::int64_t>(*value))
                                : std::nullopt);
        }
        return out;
    }

    // A row cannot do without its time, so a null throws here like any other value that does not
    // parse. Callers name T themselves, because it cannot be deduced from a lambda.
    template <typename T>
    std::vector<T> times(const char* key,
                         const std::function<std::optional<T>(std::string_view)>& parse) const {
        std::vector<T> out;
        for (const Json& value : array(key)) {
            std::optional<T> time = value.is_string() ? parse(value.as_string()) : std::nullopt;
            if (!time)
                throw ForecastAnswerError(where(key) + " holds " + plain_text_of(value) +
                                          ", not a time");
            out.push_back(*time);
        }
        return out;
    }

    // Like times(), but a null is a time the model does not know (a polar night's sunrise).
    std::vector<std::optional<std::chrono::sys_seconds>> optional_times(const char* key) const {
        std::vector<std::optional<std::chrono::sys_seconds>> out;
        for (const Json& value : array(key)) {
            if (value.is_null()) {
                out.emplace_back();
                continue;
            }
            // Nulls were dealt with above, so an absent time here means a malformed value and not
            // an unknown one.
            auto time = value.is_string() ? parse_local_minute(value.as_string()) : std::nullopt;
            if (!time)
                throw ForecastAnswerError(where(key) + " holds " + plain_text_of(value) +
                                          ", not a time");
            out.push_back(time);
        }
        return out;
    }

  private:
    // Finds the list without checking its length, which is why the constructor can use it to
    // measure `time`.
    const JsonArray& list(const char* key) const {
        const Json* values = object_->find(key);
        if (values == nullptr || !values->is_array())
            throw ForecastAnswerError(where(key) + " is missing or not a list");
        return values->as_array();
    }
    std::string where(const char* key) const { return std::string("'") + name_ + "." + key + "'"; }
    static std::string plain_text_of(const Json& value) {
        // The JSON form, so that a text shows its quotes; only as much written as is kept.
        return cut_text(write_json_within(value, KeyOrder::Held, 4 * QUOTED_MAX_CHARS + 1).text);
    }

    const char* name_;
    const JsonObject* object_ = nullptr;
    std::size_t length_ = 0;
};

}  // namespace

// The variables are joined on with '&', so place_request must return an address that already has a
// query. The time zone asked for here is what makes the answer's times local ones.
std::string forecast_url(const std::string& endpoint, double lat, double lon) {
    return place_request(endpoint, lat, lon) + "&hourly=" + HOURLY_VARIABLES +
           "&daily=" + DAILY_VARIABLES + "&timezone=auto&forecast_days=7";
}

// Also takes a date followed by 'T' and does not look at what comes after, so that
// parse_local_minute can use it for the first half of its text.
std::optional<std::chrono::sys_days> parse_local_date(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto y = digits(text, 0, 4);
    const auto m = digits(text, 5, 2);
    const auto d = digits(text, 8, 2);
    if (!y || !m || !d) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*y),
                                           std::chrono::month(static_cast<unsigned>(*m)),
                                           std::chrono::day(static_cast<unsigned>(*d))};
    // Two digits may still name no real day: 2026-02-30 and month 13 stop here.
    if (!date.ok()) return std::nullopt;
    // The text has at least ten characters, so a size other than 10 means that index 10 exists.
    if (text.size() != 10 && text[10] != 'T') return std::nullopt;
    return std::chrono::sys_days(date);
}

std::optional<std::chrono::sys_seconds> parse_local_minute(std::string_view text) {
    const auto date = parse_local_date(text);
    // 16 characters is a time to the minute, 19 one with seconds; a trailing "Z" makes 17 and is
    // refused. The size test must come before text[13] is read. The 'T' needs no test, since the
    // date parser has already asked for it in a text longer than ten.
    if (!date || (text.size() != 16 && text.size() != 19) || text[13] != ':') return std::nullopt;
    const auto h = digits(text, 11, 2);
    const auto m = digits(text, 14, 2);
    std::optional<int> s = 0;
    if (text.size() == 19) s = text[16] == ':' ? digits(text, 17, 2) : std::nullopt;
    // The last time taken is 23:59:59; an hour of 24 or a second of 60 is refused.
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
    return std::chrono::sys_seconds(*date) + std::chrono::hours(*h) + std::chrono::minutes(*m) +
           std::chrono::seconds(*s);
}

Forecast forecast_from_answer(const Json& answer, double lat, double lon, TimePoint fetched_at) {
    if (!answer.is_object()) throw ForecastAnswerError("the answer is not an object");
    Forecast f;
    // Must run before the first to_utc, which reads the offset from `f`.
    read_answer_header<ForecastAnswerError>(answer, lat, lon, fetched_at, f);

    // Local times less the offset are UTC.
    const auto to_utc = [&f](std::chrono::sys_seconds local) {
        // At an offset of +1 h, 14:00 local is 13:00 UTC; at -5 h it is 19:00. The one offset of
        // the answer serves all its rows.
        return std::chrono::time_point_cast<TimePoint::duration>(local - f.utc_offset);
    };

    const Section hourly(answer, "hourly");
    const auto hour_times = hourly.times<std::chrono::sys_seconds>(
        "time", [](std::string_view t) { return parse_local_minute(t); });
    const auto temperature = hourly.numbers("temperature_2m");
    const auto chance = hourly.numbers("precipitation_probability");
    const auto amount = hourly.numbers("precipitation");
    const auto code = hourly.codes("weather_code");
    const auto wind = hourly.numbers("wind_speed_10m");
    const auto gusts = hourly.numbers("wind_gusts_10m");
    // No bounds check is needed: each list came through array() and has exactly length() entries.
    for (std::size_t i = 0; i < hourly.length(); ++i)
        f.hours.push_back({to_utc(hour_times[i]), temperature[i], chance[i], amount[i], code[i],
                           wind[i], gusts[i]});

    const Section daily(answer, "daily");
    const auto dates = daily.times<std::chrono::sys_days>(
        "time", [](std::string_view t) -> std::optional<std::chrono::sys_days> {
            // parse_local_date alone would also accept "2026-12-16T14:00", so the size holds this
            // column to bare dates.
            return t.size() == 10 ? parse_local_date(t) : std::nullopt;
        });
    const auto day_code = daily.codes("weather_code");
    const auto high = daily.numbers("temperature_2m_max");
    const auto low = daily.numbers("temperature_2m_min");
    const auto sum = daily.numbers("precipitation_sum");
    const auto chance_max = daily.numbers("precipitation_probability_max");
    const auto gusts_max = daily.numbers("wind_gusts_10m_max");
    const auto sunrise = daily.optional_times("sunrise");
    const auto sunset = daily.optional_times("sunset");
    for (std::size_t i = 0; i < daily.length(); ++i) {
        ForecastDay day{dates[i], day_code[i],   high[i],     low[i],
                        sum[i],   chance_max[i], gusts_max[i]};
        // An unknown sunrise or sunset leaves the day's field as it was made, so the offset is not
        // applied to a time that does not exist.
        if (sunrise[i]) day.sunrise_utc = to_utc(*sunrise[i]);
        if (sunset[i]) day.sunset_utc = to_utc(*sunset[i]);
        f.days.push_back(day);
    }
    return f;
}

}  // namespace nimbrel

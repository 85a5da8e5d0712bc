// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/archive/record_json.h"

namespace nimbrel {

namespace {

// Turns readings, forecasts, air quality and warnings into JSON objects and back; each writing
// function has a reading one that must use the same member names and units. Writing chains puts on
// a Writer, which leaves out absent values. Reading wraps the object in Fields, whose lookups give
// nothing for a missing or mistyped member, and whose need_ lookups also mark the record as
// spoiled. A record reader therefore fills everything first and asks ok() last. Items of a list
// are judged apart, so a bad hour is dropped without losing its forecast.
std::int64_t micros(TimePoint t) {
    // The bare count is in TimePoint's own tick, so it is microseconds only while TimePoint ticks
    // in microseconds. With a finer tick at_micros would still convert, but this would not.
    return t.time_since_epoch().count();
}

TimePoint at_micros(std::int64_t us) {
    return TimePoint(std::chrono::microseconds(us));
}

// Within the years 1 to 9999, as every time the program shows: a row from outside the program
// may hold any number.
bool in_calendar(std::int64_t us) {
    // 719162 days before 1970 times 86400 seconds is 62135596800; the product in microseconds
    // still fits 64 bits.
    constexpr std::int64_t FIRST = -62135596800LL * 1000000;  // 0001-01-01
    constexpr std::int64_t LAST = 253402300799LL * 1000000;   // 9999-12-31 23:59:59
    return us >= FIRST && us <= LAST;
}

// Offsets of the clocks on Earth stay within a day.
bool plausible_offset(std::int64_t seconds) {
    // Both ends are excluded: 86399 passes, 86400 does not.
    return seconds > -86400 && seconds < 86400;
}

// Takes either kind of number, so a member held as the integer 20 reads as 20.0. Texts and
// booleans are not converted.
std::optional<double> number_of(const Json& v) {
    if (v.is_double()) return v.as_double();
    if (v.is_int()) return static_cast<double>(v.as_int());
    return std::nullopt;
}

// Writes a member only when there is a value: absent stays absent.
class Writer {
  public:
    // The overload is chosen by the argument's type, and the types differ in what counts as
    // absent. A plain integer or bool would land in the double overload, because an arithmetic
    // conversion beats building an optional or a Json; callers wrap such values first.
    Writer& put(const char* key, const std::optional<double>& v) {
        if (v) o_.set(key, *v);
        return *this;
    }
    Writer& put(const char* key, double v) {
        o_.set(key, v);
        return *this;
    }
    Writer& put(const char* key, const std::optional<std::int64_t>& v) {
        if (v) o_.set(key, *v);
        return *this;
    }
    Writer& put(const char* key, const std::optional<TimePoint>& v) {
        if (v) o_.set(key, micros(*v));
        return *this;
    }
    Writer& put(const char* key, TimePoint v) {
        o_.set(key, micros(v));
        return *this;
    }
    // An empty text is left out, which loses nothing where the reader uses text(), since that
    // gives an empty string for a missing member.
    Writer& put(const char* key, const std::string& v) {
        if (!v.empty()) o_.set(key, v);
        return *this;
    }
    // Unlike the plain string overload, this writes a text that is present but empty, so opt_text
    // can tell it from an absent one.
    Writer& put(const char* key, const std::optional<std::string>& v) {
        if (v) o_.set(key, *v);
        return *this;
    }
    // Written as given, even when it holds an empty text, an empty list or false. Wrapping a value
    // in Json is thus the way past the rule for empty strings.
    Writer& put(const char* key, Json v) {
        o_.set(key, std::move(v));
        return *this;
    }
    // Moves the object out, so it is the last call on a Writer.
    Json done() { return Json(std::move(o_)); }

  private:
    JsonObject o_;
};

// Reads the members of one object; a member that must be there and is not spoils the record.
class Fields {
  public:
    // Keeps a pointer into the given Json, which must outlive this object. For anything but an
    // object the pointer is null: each lookup then finds nothing and ok() is false from the start.
    explicit Fields(const Json& j) : o_(j.is_object() ? &j.as_object() : nullptr) {}

    bool ok() const { return o_ != nullptr && ok_; }

    // Missing and mistyped look the same to the caller, and neither touches ok_; that is what
    // makes a member optional.
    std::optional<double> number(std::string_view key) const {
        const Json* v = member(key);
        return v != nullptr ? number_of(*v) : std::nullopt;
    }
    double need_number(std::string_view key) const { return need(number(key)); }
    // Only a value held as an integer counts: 3.0 held as a double gives nothing, and is not
    // rounded.
    std::optional<std::int64_t> whole(std::string_view key) const {
        const Json* v = member(key);
        return v != nullptr && v->is_int() ? std::optional(v->as_int()) : std::nullopt;
    }
    // The range is checked before the conversion, so a number outside the calendar reads as
    // absent, and through need_time it spoils the record.
    std::optional<TimePoint> time(std::string_view key) const {
        const std::optional<std::int64_t> us = whole(key);
        return us && in_calendar(*us) ? std::optional(at_micros(*us)) : std::nullopt;
    }
    TimePoint need_time(std::string_view key) const { return need(time(key)); }
    std::optional<std::string> opt_text(std::string_view key) const {
        const Json* v = member(key);
        return v != nullptr && v->is_string() ? std::optional(v->as_string()) : std::nullopt;
    }
    std::string text(std::string_view key) const { return opt_text(key).value_or(""); }
    const JsonArray& list(std::string_view key) const {
        static const JsonArray none;
        const Json* v = member(key);
        return v != nullptr && v->is_array() ? v->as_array() : none;
    }
    const Json* member(std::string_view key) const {
        return o_ != nullptr ? o_->find(key) : nullptr;
    }

  private:
    // Notes the failure and goes on with T{} (0.0, or the start of 1970), so that a reader can
    // fill a record in one pass. The placeholder looks like a real value, hence ok() must be asked
    // before the record is used.
    template <typename T>
    T need(const std::optional<T>& v) const {
        if (!v) ok_ = false;
        return v.value_or(T{});
    }

    const JsonObject* o_;
    // Mutable because the lookups are const and helpers take a const Fields&, yet a failed need_
    // lookup must still be remembered. Once false it stays false.
    mutable bool ok_ = true;
};

// A missing or implausible offset becomes 0, that is UTC, and does not spoil the record: 7200
// stays 7200, 90000 gives 0.
std::int64_t offset_at(const Fields& f) {
    const std::int64_t offset = f.whole("utc_offset").value_or(0);
    return plausible_offset(offset) ? offset : 0;
}

// What a forecast and the air both begin with: when and where, and the place's clocks.
void put_header(Writer& out, const ServiceAnswer& r) {
    // The offset is wrapped in an optional to reach the integer overload. As a double it would be
    // refused by whole() if read back in that form, and the place would fall back to UTC.
    out.put("fetched", r.fetched_at_utc)
        .put("lat", r.lat)
        .put("lon", r.lon)
        .put("utc_offset", std::optional<std::int64_t>(r.utc_offset.count()))
        .put("timezone", r.timezone_abbreviation);
}

// A missing time or coordinate is marked in the caller's Fields, so the caller must still ask
// f.ok() after this returns.
void take_header(const Fields& f, ServiceAnswer& r) {
    r.fetched_at_utc = f.need_time("fetched");
    r.lat = f.need_number("lat");
    r.lon = f.need_number("lon");
    r.utc_offset = std::chrono::seconds(offset_at(f));
    r.timezone_abbreviation = f.text("timezone");
}

// A pair of UTC microseconds and offset seconds: noon UTC on 1 January 1970, at a place two hours
// ahead, is [43200000000, 7200].
Json official_time_json(const OfficialTime& t) {
    return Json(JsonArray{Json(micros(t.utc)), Json(static_cast<std::int64_t>(t.offset.count()))});
}

// Both halves must hold, or the time is absent; a bad offset is not replaced by 0 as in offset_at.
// ok_ is left alone, so a warning survives a bad time.
std::optional<OfficialTime> official_time_at(const Fields& f, std::string_view key) {
    const Json* v = f.member(key);
    // The size is tested before either half is indexed below.
    if (v == nullptr || !v->is_array() || v->as_array().size() != 2) return std::nullopt;
    const JsonArray& pair = v->as_array();
    if (!pair[0].is_int() || !pair[1].is_int() || !in_calendar(pair[0].as_int()) ||
        !plausible_offset(pair[1].as_int()))
        return std::nullopt;
    return OfficialTime{at_micros(pair[0].as_int()), std::chrono::seconds(pair[1].as_int())};
}

Json warning_json(const OfficialWarning& w) {
    Writer out;
    out.put("id", w.id)
        .put("event", w.event)
        .put("severity", std::string(severity_text(w.severity)))
        .put("urgency", w.urgency)
        .put("certainty", w.certainty)
        .put("headline", w.headline)
        .put("description", w.description)
        .put("instruction", w.instruction)
        .put("area", w.area)
        .put("status", w.status)
        .put("message_type", w.message_type)
        .put("sender_name", w.sender_name)
        .put("page", w.page);
    const std::pair<const char*, const std::optional<OfficialTime>*> times[] = {
        {"sent", &w.sent},
        {"effective", &w.effective},
        {"onset", &w.onset},
        {"expires", &w.expires},
        {"ends", &w.ends}};
    // The table points into w, so the first star reaches the optional and the second its value;
    // times that are not set are left out.
    for (const auto& [key, t] : times)
        if (*t) out.put(key, official_time_json(**t));
    if (!w.references.empty()) {
        JsonArray refs;
        for (const std::string& r : w.references) refs.emplace_back(r);
        out.put("references", Json(std::move(refs)));
    }
    if (!w.rings.empty()) {
        JsonArray rings;
        for (const std::vector<GeoPoint>& ring : w.rings) {
            JsonArray points;
            // Latitude comes first, the reverse of GeoJSON's order, and warning_from_json reads it
            // back the same way.
            for (const GeoPoint& p : ring) points.emplace_back(JsonArray{Json(p.lat), Json(p.lon)});
            rings.emplace_back(std::move(points));
        }
        out.put("rings", Json(std::move(rings)));
    }
    // Only a warning heard elsewhere than from the weather service names where.
    if (!w.source.empty()) out.put("source", w.source);
    return out.done();
}

std::optional<OfficialWarning> warning_from_json(const Json& json) {
    const Fields f(json);
    OfficialWarning w;
    w.id = f.text("id");
    w.event = f.text("event");
    // A missing or unrecognised severity becomes Unknown and does not cost the warning.
    w.severity = severity_from_text(f.text("severity")).value_or(Severity::Unknown);
    w.urgency = f.text("urgency");
    w.certainty = f.text("certainty");
    w.headline = f.text("headline");
    w.description = f.text("description");
    w.instruction = f.text("instruction");
    w.area = f.text("area");
    w.status = f.text("status");
    w.message_type = f.text("message_type");
    w.sender_name = f.text("sender_name");
    w.page = f.text("page");
    w.source = f.text("source");
    w.sent = official_time_at(f, "sent");
    w.effective = official_time_at(f, "effective");
    w.onset = official_time_at(f, "onset");
    w.expires = official_time_at(f, "expires");
    w.ends = official_time_at(f, "ends");
    for (const Json& r : f.list("references"))
        if (r.is_string()) w.references.push_back(r.as_string());
    // Damage is dropped at the smallest level: an entry that is not an array loses the ring, a bad
    // point only itself. [[1,2],[3],[4,5]] keeps two points.
    for (const Json& ring : f.list("rings")) {
        if (!ring.is_array()) continue;
        std::vector<GeoPoint> points;
        for (const Json& p : ring.as_array()) {
            const JsonArray* pair = p.is_array() ? &p.as_array() : nullptr;
            if (pair == nullptr || pair->size() != 2) continue;
            const std::optional<double> lat = number_of((*pair)[0]);
            const std::optional<double> lon = number_of((*pair)[1]);
            if (lat && lon) points.push_back({*lat, *lon});
        }
        w.rings.push_back(std::move(points));
    }
    // No need_ lookup is used above, so ok() only says the JSON was an object; the id is the one
    // member a warning must have.
    if (!f.ok() || w.id.empty()) return std::nullopt;
    return w;
}

}  // namespace

Json reading_json(const WeatherSnapshot& r) {
    Writer out;
    // The label goes in as Json, so it is written even when empty.
    out.put("fetched", r.fetched_at_utc)
        .put("label", Json(r.location_label))
        .put("lat", r.lat)
        .put("lon", r.lon)
        .put("temperature_c", r.temperature_c)
        .put("windspeed_kmh", r.windspeed_kmh)
        .put("winddirection_deg", r.winddirection_deg)
        .put("weathercode", r.weathercode)
        .put("is_day", r.is_day)
        .put("time", r.time_iso);
    if (r.raw) out.put("raw", Json(*r.raw));
    return out.done();
}

std::optional<WeatherSnapshot> reading_from_json(const Json& json) {
    const Fields f(json);
    // The time and both coordinates are required, while a missing label just reads as empty.
    WeatherSnapshot r{f.need_time("fetched"), f.text("label"), f.need_number("lat"),
                      f.need_number("lon")};
    r.temperature_c = f.number("temperature_c");
    r.windspeed_kmh = f.number("windspeed_kmh");
    r.winddirection_deg = f.number("winddirection_deg");
    r.weathercode = f.whole("weathercode");
    r.is_day = f.whole("is_day");
    r.time_iso = f.opt_text("time");
    // Raw data of another type is ignored and stays absent, without spoiling the reading.
    if (const Json* raw = f.member("raw"); raw != nullptr && raw->is_object())
        r.raw = raw->as_object();
    if (!f.ok()) return std::nullopt;
    return r;
}

Json forecast_json(const Forecast& fc) {
    JsonArray hours;
    for (const ForecastHour& h : fc.hours)
        hours.push_back(Writer()
                            .put("t", h.time_utc)
                            .put("temperature_c", h.temperature_c)
                            .put("precipitation_probability", h.precipitation_probability)
                            .put("precipitation_mm", h.precipitation_mm)
                            .put("weather_code", h.weather_code)
                            .put("wind_kmh", h.wind_kmh)
                            .put("gusts_kmh", h.gusts_kmh)
                            .done());
    JsonArray days;
    // A date is stored as whole days since 1970, not in microseconds as the times are: 1 January
    // 2024 is 19723.
    for (const ForecastDay& d : fc.days)
        days.push_back(
            Writer()
                .put("date", std::optional<std::int64_t>(d.date.time_since_epoch().count()))
                .put("weather_code", d.weather_code)
                .put("temperature_max_c", d.temperature_max_c)
                .put("temperature_min_c", d.temperature_min_c)
                .put("precipitation_sum_mm", d.precipitation_sum_mm)
                .put("precipitation_probability_max", d.precipitation_probability_max)
                .put("gusts_max_kmh", d.gusts_max_kmh)
                .put("sunrise", d.sunrise_utc)
                .put("sunset", d.sunset_utc)
                .done());
    Writer out;
    put_header(out, fc);
    return out.put("hours", Json(std::move(hours))).put("days", Json(std::move(days))).done();
}

std::optional<Forecast> forecast_from_json(const Json& json) {
    const Fields f(json);
    Forecast fc;
    take_header(f, fc);
    for (const Json& item : f.list("hours")) {
        // The item has its own Fields, so a missing "t" marks this hour alone and leaves f.ok() as
        // it was.
        const Fields h(item);
        ForecastHour hour{h.need_time("t"),
                          h.number("temperature_c"),
                          h.number("precipitation_probability"),
                          h.number("precipitation_mm"),
                          h.whole("weather_code"),
                          h.number("wind_kmh"),
                          h.number("gusts_kmh")};
        if (h.ok()) fc.hours.push_back(hour);
    }
    for (const Json& item : f.list("days")) {
        const Fields d(item);
        const std::optional<std::int64_t> date = d.whole("date");
        // Days from 1970 back to the year 1 and on to 9999.
        if (!date || *date < -719162 || *date > 2932896) continue;
        // The values are matched by position to ForecastDay's members. Swapping two of one type,
        // such as the maximum and minimum temperature, would still compile.
        fc.days.push_back({std::chrono::sys_days(std::chrono::days(*date)), d.whole("weather_code"),
                           d.number("temperature_max_c"), d.number("temperature_min_c"),
                           d.number("precipitation_sum_mm"),
                           d.number("precipitation_probability_max"), d.number("gusts_max_kmh"),
                           d.time("sunrise"), d.time("sunset")});
    }
    if (!f.ok()) return std::nullopt;
    return fc;
}

Json air_json(const AirQuality& air) {
    JsonArray hours;
    for (const AirHour& h : air.hours)
        hours.push_back(Writer()
                            .put("t", h.time_utc)
                            .put("uv_index", h.uv_index)
                            .put("us_aqi", h.us_aqi)
                            .done());
    Writer out;
    put_header(out, air);
    return out.put("us_aqi", air.us_aqi)
        .put("european_aqi", air.european_aqi)
        .put("pm2_5", air.pm2_5)
        .put("pm10", air.pm10)
        .put("ozone", air.ozone)
        .put("nitrogen_dioxide", air.nitrogen_dioxide)
        .put("uv_index", air.uv_index)
        .put("hours", Json(std::move(hours)))
        .done();
}

// Only the header is required: an object without any measurements still reads as a record, with
// those values absent.
std::optional<AirQuality> air_from_json(const Json& json) {
    const Fields f(json);
    AirQuality air;
    take_header(f, air);
    air.us_aqi = f.number("us_aqi");
    air.european_aqi = f.number("european_aqi");
    air.pm2_5 = f.number("pm2_5");
    air.pm10 = f.number("pm10");
    air.ozone = f.number("ozone");
    air.nitrogen_dioxide = f.number("nitrogen_dioxide");
    air.uv_index = f.number("uv_index");
    for (const Json& item : f.list("hours")) {
        const Fields h(item);
        AirHour hour{h.need_time("t"), h.number("uv_index"), h.number("us_aqi")};
        if (h.ok()) air.hours.push_back(hour);
    }
    if (!f.ok()) return std::nullopt;
    return air;
}

Json warnings_json(const WarningsResult& result) {
    Writer out;
    out.put("lat", result.lat)
        .put("lon", result.lon)
        .put("fetched", result.fetched_at)
        .put("covered", Json(result.coverage == Coverage::Covered));
    // An absent list and an empty one are different answers: the first writes no member, the
    // second writes [].
    if (result.warnings) {
        JsonArray list;
        for (const OfficialWarning& w : *result.warnings) list.push_back(warning_json(w));
        out.put("warnings", Json(std::move(list)));
    }
    if (!result.sources.empty()) {
        JsonArray sources;
        for (const std::string& name : result.sources) sources.emplace_back(name);
        out.put("sources", Json(std::move(sources)));
    }
    return out.done();
}

std::optional<WarningsResult> warnings_from_json(const Json& json) {
    const Fields f(json);
    WarningsResult result;
    result.lat = f.need_number("lat");
    result.lon = f.need_number("lon");
    result.fetched_at = f.need_time("fetched");
    const Json* covered = f.member("covered");
    // Only an explicit false means not covered; a missing member or one of another type reads as
    // covered.
    result.coverage = covered != nullptr && covered->is_bool() && !covered->as_bool()
                          ? Coverage::NotCovered
                          : Coverage::Covered;
    // Asks member() and not list(), which would hide whether the list was there. The emplace comes
    // before the loop so that [] gives a list that is present and empty.
    if (const Json* list = f.member("warnings"); list != nullptr && list->is_array()) {
        result.warnings.emplace();
        for (const Json& item : list->as_array())
            if (std::optional<OfficialWarning> w = warning_from_json(item))
                result.warnings->push_back(std::move(*w));
    }
    for (const Json& name : f.list("sources"))
        if (name.is_string()) result.sources.push_back(name.as_string());
    if (!f.ok()) return std::nullopt;
    return result;
}

}  // namespace nimbrel

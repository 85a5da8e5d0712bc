// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/places/places.h"

#include <gtest/gtest.h>

#include "foundation/settings/config_store.h"

namespace nimbrel {
namespace {

TEST(Places, RoundTripInOrderAndNoKeyWhenThereAreNone) {
    const std::vector<SavedPlace> places = {{"Office", 47.37, 8.54}, {"Plant", -33.9, 151.2}};
    // The config starts with keys of its own, so the test can tell whether storing the list
    // disturbs them.
    JsonObject cfg = config_from_bytes(R"({"lat": 1.0, "mine": true})");
    store_places(places, cfg);
    EXPECT_EQ(load_places(cfg, "Home"), places);
    // The user's own keys stay where they were; the list goes last.
    EXPECT_EQ(cfg.members().back().first, "places");
    // Storing an empty list removes the key altogether instead of leaving an empty array behind.
    store_places({}, cfg);
    EXPECT_EQ(cfg.find("places"), nullptr);
    EXPECT_NE(cfg.find("mine"), nullptr);
}

// A stored list with bad entries keeps the good ones, and never more than nine.
TEST(Places, BadEntriesAreLeftOut) {
    // Two entries fail only by their label: "good" repeats "Good" when case is ignored, and "Höme"
    // matches the "Home" passed to load_places once its accent is ignored too.
    const JsonObject cfg = config_from_bytes(R"({"places": [
        {"label": "Good", "lat": 10, "lon": 20},
        "a string",
        {"label": "", "lat": 1, "lon": 1},
        {"label": 7, "lat": 1, "lon": 1},
        {"label": "No lon", "lat": 1},
        {"label": "Text lat", "lat": "1", "lon": 1},
        {"label": "Off the globe", "lat": 91, "lon": 0},
        {"label": "good", "lat": 1, "lon": 1},
        {"label": "H\u00f6me", "lat": 1, "lon": 1},
        {"label": "Second", "lat": -1.5, "lon": 179.5}
    ]})");
    const std::vector<SavedPlace> expected = {{"Good", 10, 20}, {"Second", -1.5, 179.5}};
    EXPECT_EQ(load_places(cfg, "Home"), expected);
    // An object where the array should be gives an empty list, even though it looks like an entry.
    EXPECT_TRUE(load_places(config_from_bytes(R"({"places": {"label": "x"}})"), "").empty());

    // Twelve valid entries, P0 to P11: the first nine are kept in order, so the last one kept is
    // P8.
    JsonArray many;
    for (int i = 0; i < 12; ++i) {
        JsonObject o;
        o.set("label", std::string("P").append(std::to_string(i)));
        o.set("lat", 0.0);
        o.set("lon", static_cast<double>(i));
        many.emplace_back(std::move(o));
    }
    JsonObject ten;
    ten.set("places", std::move(many));
    const std::vector<SavedPlace> kept = load_places(ten, "Home");
    ASSERT_EQ(kept.size(), MAX_OTHER_PLACES);
    EXPECT_EQ(kept.back().label, "P8");
}

TEST(Places, LineOfAPlaceInTheUnitsChosen) {
    WeatherSnapshot w{};
    w.temperature_c = 7.5;
    w.windspeed_kmh = 18.5;
    w.weathercode = 2;
    // 7.5 °C is 7.5 × 9 / 5 + 32 = 45.5 °F, and 18.5 km/h / 1.852 is about 9.99, shown as 10 kn.
    const PlaceLine line =
        place_line("Office", w, {TemperatureUnit::Fahrenheit, WindUnit::Knots}, false);
    EXPECT_EQ(line.label, "Office");
    EXPECT_EQ(line.temperature, "45.5 \u00b0F");
    EXPECT_EQ(line.wind, "10 kn");
    EXPECT_EQ(line.weather, "Partly cloudy");
    const PlaceLine none = place_line("Site", std::nullopt, {}, true);
    // Without a reading each of the three texts is "--", which joined make six dashes.
    EXPECT_EQ(none.temperature + none.wind + none.weather, "------");
    EXPECT_TRUE(none.watched);
    // A reading that lacks only its wind still gives a line, with "--" in the wind's place.
    w.windspeed_kmh.reset();
    EXPECT_EQ(place_line("Office", w, {}, false).wind, "--");
}

TEST(Places, UniqueLabels) {
    const std::vector<std::string> taken = {"Office", "Z\u00fcrich", "Office (2)"};
    EXPECT_EQ(unique_label("Plant", taken), "Plant");
    // "office" clashes with "Office" despite the case, and "Office (2)" is taken as well, so the
    // number goes on to 3; the new label keeps its own spelling.
    EXPECT_EQ(unique_label("office", taken), "office (3)");
    EXPECT_EQ(unique_label("Zurich", taken), "Zurich (2)");
}

}  // namespace
}  // namespace nimbrel

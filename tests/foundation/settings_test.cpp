// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/settings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nimbrel {
namespace {

JsonObject with(const char* key, Json value) {
    JsonObject cfg;
    cfg.set(key, std::move(value));
    return cfg;
}

TEST(FractionalSetting, TakesNumbersTextAndTruthValues) {
    const std::pair<Json, double> cases[] = {
        {Json(38), 38.0},           {Json(12.5), 12.5},
        {Json(" 7.25 "), 7.25},     {Json(true), 1.0},
        {Json(false), 0.0},         {Json(nullptr), -1.0},
        {Json("north"), -1.0},      {Json(JsonArray{}), -1.0},
        {Json(JsonObject{}), -1.0}, {Json(BigInt{"1" + std::string(400, '0')}), -1.0},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(fractional_setting(with("k", value), "k", -1.0), expected);
    EXPECT_EQ(fractional_setting({}, "k", 5.0), 5.0);
}

TEST(WholeSetting, TakesWholeNumbersCutFractionsAndDigitText) {
    const std::pair<Json, std::int64_t> cases[] = {
        {Json(120), 120},     {Json(90.7), 90},        {Json(-2.9), -2},
        {Json(" -15 "), -15}, {Json("+30"), 30},       {Json(true), 1},
        {Json(false), 0},     {Json("12.5"), -1},      {Json("abc"), -1},
        {Json(nullptr), -1},  {Json(JsonArray{}), -1}, {Json(INFINITY), -1},
        {Json(NAN), -1},      {Json(1e300), -1},       {Json(BigInt{"99999999999999999999"}), -1},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(whole_setting(with("k", value), "k", -1), expected);
}

TEST(TextSetting, TakesTextAndThePlainTextOfScalars) {
    const std::pair<Json, std::string> cases[] = {
        {Json("Oslo"), "Oslo"},       {Json(12), "12"},        {Json(1.5), "1.5"},
        {Json(true), "True"},         {Json(nullptr), "dflt"}, {Json(JsonArray{}), "dflt"},
        {Json(JsonObject{}), "dflt"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(text_setting(with("k", value), "k", "dflt"), expected);
}

}  // namespace
}  // namespace nimbrel

// SPDX-License-Identifier: GPL-3.0-or-later
// The forecast chart on its own, without the window: the hours it shows from the hour under way,
// where each sits, what hovering one tells, and a frame painted whole.
#include <QTest>
#include <chrono>

#include "feeds/forecast_client.h"
#include "foundation/json/json.h"
#include "foundation/weather/forecast.h"
#include "support/fixtures.h"
#include "widgets/forecast_chart.h"
#include "widgets/theme.h"

using namespace nimbrel;
using namespace std::chrono;

namespace {

// 2026-12-17 00:30 UTC, in the London forecast's first day.
const TimePoint NOW = TimePoint(sys_days(year(2026) / December / 17)) + minutes(30);

Forecast london() {
    return forecast_from_answer(parse_json(testing::fixture("open_meteo_forecast_london.json")),
                                51.5072, -0.1276, NOW);
}

}  // namespace

class ForecastChartTest : public QObject {
    Q_OBJECT

  private slots:
    void showsTheNextHoursFromTheOneUnderWay() {
        ForecastChart chart;
        chart.resize(720, 190);
        QCOMPARE(chart.hours_shown(), std::size_t{0});
        QCOMPARE(chart.hour_at({300, 100}), std::nullopt);  // nothing to tell of yet
        const Forecast forecast = london();
        chart.set_forecast(forecast, NOW);
        QCOMPARE(chart.hours_shown(), ForecastChart::HOURS_SHOWN);
        // The first hour shown is the one under way: 00:00 UTC, London's own time in December.
        QVERIFY(chart.hour_text(0).startsWith("Thu 00:00"));
        // Each hour sits in its own column, left to right.
        for (std::size_t i : {std::size_t{0}, std::size_t{17}, std::size_t{47}})
            QCOMPARE(chart.hour_at({chart.hour_x(i), 100}), std::optional<std::size_t>(i));
        QVERIFY(chart.hour_x(1) > chart.hour_x(0));
        QCOMPARE(chart.hour_at({2, 100}), std::nullopt);  // on the scale, not an hour

        // An hour later the chart moves on by one.
        const QString second = chart.hour_text(1);
        chart.set_forecast(forecast, NOW + hours(1));
        QCOMPARE(chart.hour_text(0), second);
    }

    void aFrameIsPaintedWhole() {
        ForecastChart chart;
        chart.resize(720, 190);
        chart.set_forecast(london(), NOW);
        const QImage image = chart.grab().toImage();
        // Its own ground everywhere, the plot drawn on it: no pixel left unpainted (the widget
        // tells Qt it paints every one).
        QCOMPARE(image.pixelColor(1, 1), QColor(C_PANEL));
        int drawn = 0;
        for (int x = 50; x < image.width() - 60; x += 4)
            for (int y = 30; y < image.height() - 40; y += 4)
                if (image.pixelColor(x, y) != QColor(C_PANEL)) ++drawn;
        QVERIFY(drawn > 100);
    }
};

QTEST_MAIN(ForecastChartTest)
#include "forecast_chart_test.moc"

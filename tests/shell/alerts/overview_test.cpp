// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include "feeds/http_client.h"
#include "foundation/alerts/alert_text.h"
#include "foundation/text/values.h"
#include "support/app_harness.h"
#include "support/sample_records.h"
#include "support/widget_lookup.h"
#include "widgets/theme.h"

using namespace nimbrel;
using namespace std::chrono_literals;
using nimbrel::testing::AppHarness;
using nimbrel::testing::child;
using nimbrel::testing::label_text;
using nimbrel::testing::sample_quake;
using nimbrel::testing::sample_weather;
using nimbrel::testing::text_colour;

namespace {

// Empty parts are skipped, so the newline that ends the preview text doesn't count as a line of
// its own. The tests compare counts taken before and after, so what start-up wrote doesn't matter.
QStringList preview_lines(const NimbrelApp* app) {
    return child<QPlainTextEdit>(app, "preview")->toPlainText().split('\n', Qt::SkipEmptyParts);
}

}  // namespace

// The window tests build their own AppHarness, so no alert, setting or clock carries over from one
// to the next. The alert rules are tested on alert_text directly, with no window at all.
class OverviewTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { http_global_init(); }

    // The texts are read straight after start(), without settle(), while the weather and quake
    // labels still say pending.
    void initialTexts() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QCOMPARE(label_text(app, "ov_loc"), QString("Location: SF Bay (Default)"));
        QCOMPARE(label_text(app, "ov_weather"), QString("Weather: (pending)"));
        QCOMPARE(label_text(app, "ov_quakes"), QString("Earthquakes: (pending)"));
        QCOMPARE(label_text(app, "ov_alert"), QString("ALERTS: None"));
        QCOMPARE(text_colour(child<QLabel>(app, "ov_alert")), QColor("#31ff7a"));
        QCOMPARE(label_text(app, "clock_utc"), QString("UTC: --"));
        QCOMPARE(label_text(app, "clock_uptime"), QString("Uptime: --"));
        auto* preview = child<QPlainTextEdit>(app, "preview");
        QCOMPARE(preview->toPlainText(), QString("BOOT: Waiting for telemetry...\n"));
        QVERIFY(preview->isReadOnly());
        QCOMPARE(preview->accessibleName(), QString("Live Feed Preview"));
    }

    // The uptime's hours run on past a day: 360065 seconds is 4 days, 4 hours, 1 minute and 5
    // seconds, yet it reads 100:01:05. With the clock set back 30 seconds, the uptime stops at
    // zero while the UTC label follows the clock.
    void clockTicksFromItsOwnStart_data() {
        QTest::addColumn<qint64>("seconds_later");
        QTest::addColumn<QString>("uptime");
        QTest::addColumn<QString>("utc");
        QTest::newRow("a tick") << qint64{1} << "Uptime: 00:00:01"
                                << "UTC: 2026-03-01 08:00:01 UTC";
        QTest::newRow("one hour, one minute") << qint64{3661} << "Uptime: 01:01:01"
                                              << "UTC: 2026-03-01 09:01:01 UTC";
        QTest::newRow("100 hours") << qint64{100 * 3600 + 65} << "Uptime: 100:01:05"
                                   << "UTC: 2026-03-05 12:01:05 UTC";
        QTest::newRow("clock set back") << qint64{-30} << "Uptime: 00:00:00"
                                        << "UTC: 2026-03-01 07:59:30 UTC";
    }

    void clockTicksFromItsOwnStart() {
        QFETCH(qint64, seconds_later);
        QFETCH(QString, uptime);
        QFETCH(QString, utc);
        // 2026-03-01 08:00:00.900 UTC: the fraction never shows.
        const TimePoint start{std::chrono::milliseconds(1772352000900)};
        // Declared before the harness, so it outlives the app whose clock reads it by reference.
        TimePoint now = start;
        AppHarness h;
        h.env.clock = [&now] { return now; };
        NimbrelApp* app = h.start();
        // Moved only after start(), so that the app has taken the earlier time as its beginning;
        // the next tick sees the whole jump.
        now = start + std::chrono::seconds(seconds_later);
        QTRY_COMPARE_WITH_TIMEOUT(label_text(app, "clock_uptime"), uptime, 1000);
        // Compared without waiting: the tick that set the uptime must have set this label too.
        QCOMPARE(label_text(app, "clock_utc"), utc);
    }

    // The rules compare unrounded values and round only for the text: 4.99 would print as 5.0 but
    // stays below a threshold of 5.0, and a wind of 49.99 stays below 50. Both limits are
    // inclusive.
    void alertRules_data() {
        QTest::addColumn<std::vector<std::optional<double>>>("mags");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<std::optional<double>>("wind");
        QTest::addColumn<QString>("alerts");
        using Mags = std::vector<std::optional<double>>;
        // A typed empty optional, because the type of a value streamed into a row must be exactly
        // that of its column.
        const std::optional<double> none;
        QTest::newRow("empty feed, threshold 0") << Mags{} << 0.0 << none << "";
        // When no quake has a magnitude the maximum counts as 0.0, which meets a threshold of 0.0
        // but not one of 0.1. An empty feed raises nothing even at 0.0.
        QTest::newRow("no magnitudes at 0.0")
            << Mags{none, none} << 0.0 << none
            << "Quake Alert: magnitude \u2265 0.0 detected (max 0.0)";
        QTest::newRow("no magnitudes above 0.0") << Mags{none} << 0.1 << none << "";
        QTest::newRow("max equals threshold")
            << Mags{4.2, 5.0, none} << 5.0 << none
            << "Quake Alert: magnitude \u2265 5.0 detected (max 5.0)";
        QTest::newRow("just below") << Mags{4.99} << 5.0 << none << "";
        // A missing magnitude is passed over when others are known: the maximum here is -0.5, not
        // 0.0, so nothing is raised.
        QTest::newRow("all negative at 0.0") << Mags{-0.5, -1.2, none} << 0.0 << none << "";
        QTest::newRow("wind exactly 50")
            << Mags{} << 5.0 << std::optional(50.0) << "Wind Alert: 50.0 km/h";
        QTest::newRow("wind below 50") << Mags{} << 5.0 << std::optional(49.99) << "";
        QTest::newRow("both, quake first")
            << Mags{6.25} << 5.0 << std::optional(61.04)
            << "Quake Alert: magnitude \u2265 5.0 detected (max 6.2)  |  Wind Alert: 61.0 km/h";
    }

    void alertRules() {
        QFETCH(std::vector<std::optional<double>>, mags);
        QFETCH(double, threshold);
        QFETCH(std::optional<double>, wind);
        QFETCH(QString, alerts);
        std::vector<QuakeEvent> quakes;
        for (const auto& mag : mags) quakes.push_back(sample_quake(mag));
        const std::optional<WeatherSnapshot> weather = sample_weather(10.0, wind);
        QCOMPARE(QString::fromStdString(alert_text(quakes, weather, threshold)), alerts);
    }

    // Two different gaps: no weather at all, and weather that came without a wind speed.
    void noWeatherOrNoWindSpeedNeverRaisesTheWindRule() {
        QCOMPARE(alert_text({}, std::nullopt, 5.0), std::string());
        QCOMPARE(alert_text({}, sample_weather(10.0, std::nullopt), 5.0), std::string());
    }

    void alertsShowInTheWindowAndThePreview() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        auto* ov_alert = child<QLabel>(app, "ov_alert");
        // Counted after settle(), so that lines from start-up don't mix with those the alerts add.
        const int preview_before = preview_lines(app).size();

        QVERIFY(
            h.deliver({std::vector<QuakeEvent>{sample_quake(6.25), sample_quake(std::nullopt)}}));
        const QString quake_alert = "Quake Alert: magnitude \u2265 5.0 detected (max 6.2)";
        QCOMPARE(ov_alert->text(), "ALERTS: " + quake_alert);
        QCOMPARE(text_colour(ov_alert), QColor("#ffb020"));

        // The new weather is judged together with the quakes delivered before, so the quake alert
        // stays in the line.
        QVERIFY(h.deliver({sample_weather(10.0, 72.0)}));
        const QString both = quake_alert + "  |  Wind Alert: 72.0 km/h";
        QCOMPARE(ov_alert->text(), "ALERTS: " + both);
        // One line per evaluation that finds an alert, even when it was shown before.
        const QStringList lines = preview_lines(app);
        QCOMPARE(lines.size(), preview_before + 2);
        const QRegularExpression stamped(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC\] ALERT: )");
        QVERIFY(stamped.match(lines.last()).hasMatch());
        QVERIFY(lines.last().endsWith("] ALERT: " + both));

        // The alerts end: the line says so in green and the preview gets nothing.
        QVERIFY(h.deliver({std::vector<QuakeEvent>{}}));
        QVERIFY(h.deliver({sample_weather(10.0, 12.0)}));
        QCOMPARE(ov_alert->text(), QString("ALERTS: None"));
        QCOMPARE(text_colour(ov_alert), QColor("#31ff7a"));
        // Three, not two: the empty quake feed was evaluated while the wind of 72.0 still held,
        // which wrote one more line. Only the calm weather after it wrote none.
        QCOMPARE(preview_lines(app).size(), preview_before + 3);
    }

    // The text must fit its card at all three sizes, but only the two narrower ones must wrap it.
    void aLongAlertsLineWrapsWithinItsCard_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("default") << QSize(1220, 760);
        QTest::newRow("smallest") << QSize(1040, 680);
        QTest::newRow("wide") << QSize(1900, 1000);
    }

    void aLongAlertsLineWrapsWithinItsCard() {
        QFETCH(QSize, size);
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        app->resize(size);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app));
        // Set before the quake arrives, so that the nearby rule adds its part and makes the line
        // long. The quake's coordinates lie about 16 km from the default place, well within 500
        // km, whatever its place text says.
        nimbrel::testing::type_into(app, "nearby_km_var", "500");
        nimbrel::testing::click(app, "btn_apply_settings");
        QuakeEvent near = sample_quake(6.8, "100 km SSE of Kirakira, Solomon Islands region");
        near.lat = 37.9;
        near.lon = -122.5;
        QVERIFY(h.deliver({std::vector<QuakeEvent>{near}}));
        QVERIFY(h.deliver({sample_weather(10.0, 72.0)}));
        auto* ov_alert = child<QLabel>(app, "ov_alert");
        QVERIFY(ov_alert->text().contains("Nearby Quake"));
        QCOMPARE(ov_alert->accessibleName(), ov_alert->text());
        // Within the card, tall enough for all of its text, over more than one line.
        const QWidget* card = ov_alert->parentWidget();
        // Waits, since the layout may catch up with the new text only in a later turn of the event
        // loop; the checks after it rely on that. The label's geometry is in the card's
        // coordinates, so the two rectangles compare directly.
        QTRY_VERIFY(ov_alert->geometry().bottom() <= card->contentsRect().bottom());
        QVERIFY(ov_alert->geometry().right() <= card->contentsRect().right());
        // heightForWidth gives the height the wrapped text needs at the present width; a smaller
        // label would cut off its last lines.
        QVERIFY(ov_alert->height() >= ov_alert->heightForWidth(ov_alert->width()));
        if (size.width() < 1500) QVERIFY(ov_alert->height() > 2 * ov_alert->fontMetrics().height());
    }
};

// Creates the QApplication that the widgets need, then runs the private slots, those with a _data
// partner once per row.
QTEST_MAIN(OverviewTest)
#include "overview_test.moc"

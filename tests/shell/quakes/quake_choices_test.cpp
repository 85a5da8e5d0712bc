// SPDX-License-Identifier: GPL-3.0-or-later
// The Earthquakes tab's choices: the feed, the order, the filter, and opening an event's page.
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "feeds/http_client.h"
#include "feeds/quake_client.h"
#include "foundation/geo/geo.h"
#include "foundation/text/values.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/local_services.h"
#include "support/sample_records.h"
#include "support/widget_lookup.h"
#include "views/map_tab.h"
#include "views/quakes_tab.h"
#include "widgets/world_map.h"

using namespace nimbrel;
using namespace std::chrono_literals;
using nimbrel::testing::AppHarness;
using nimbrel::testing::child;
using nimbrel::testing::click;
using nimbrel::testing::ExpectInformation;
using nimbrel::testing::HttpsServer;
using nimbrel::testing::label_text;
using nimbrel::testing::Route;
using nimbrel::testing::type_into;

namespace {

std::vector<QuakeEvent> week_feed() {
    return quakes_from_feed(parse_json(testing::fixture("usgs_all_week.geojson")));
}

QString cell(QTableView* tree, int row, int column) {
    return tree->model()->index(row, column).data().toString();
}

// Moves a drop-down list one choice on, as the arrow key does.
void step_down(QComboBox* list, int steps = 1) {
    list->setFocus();
    for (int i = 0; i < steps; ++i) QTest::keyClick(list, Qt::Key_Down);
}

// The table and the map as one looks at them: their tab brought forward, since a view out of
// sight is given what is shown only then.
QTableView* table(const NimbrelApp* app) {
    app->nb()->setCurrentWidget(app->tab_quakes());
    return child<QTableView>(app, "quake_tree");
}

WorldMap* world_map(const NimbrelApp* app) {
    app->nb()->setCurrentWidget(app->tab_map());
    return child<WorldMap>(app, "world_map");
}

}  // namespace

class QuakeChoicesTest : public QObject {
    Q_OBJECT

    testing::LocalServices local{"Quake Choices CA"};

    NimbrelApp* open(AppHarness& h) {
        NimbrelApp* app = h.start();
        app->show();
        app->nb()->setCurrentWidget(app->tab_quakes());
        if (!QTest::qWaitForWindowExposed(app) || !h.settle()) return nullptr;
        return app;
    }

  private slots:
    void initTestCase() { http_global_init(); }

    // Each step of the lists fetches the feed it names; an answer to a feed chosen before comes
    // late and is dropped. The choice is kept and named in the title.
    void choosingAFeedFetchesItAndTheTitleFollows() {
        HttpsServer server(local.localhost());
        server.route("/feed/all_day.geojson",
                     Route{.body = testing::fixture("usgs_all_day.geojson")});
        // The answer to the first step comes only after the last step's.
        server.route("/feed/1.0_day.geojson", Route{.body = R"({"features": [{"properties":
            {"time": 1, "place": "Late"}, "geometry": {"coordinates": [1, 2, 3]}}]})",
                                                    .held = true});
        server.route("/feed/2.5_day.geojson", Route{.status = 404, .reason = "Not Found"});
        server.route("/feed/2.5_week.geojson",
                     Route{.body = testing::fixture("usgs_all_week.geojson")});
        AppHarness h;
        h.env.feeds = local.endpoints(server, 2000ms);
        NimbrelApp* app = h.start();
        app->show();
        app->nb()->setCurrentWidget(app->tab_quakes());
        QVERIFY(QTest::qWaitForWindowExposed(app));
        QTRY_VERIFY(h.count_logged("OK quakes count=151") > 0);
        auto* title = app->tab_quakes()->findChildren<QLabel*>("card_title").at(1);
        QCOMPARE(title->text(), QString("Earthquake Events (Last 24h)"));

        step_down(child<QComboBox>(app, "quake_level"), 2);  // M1.0+, then M2.5+
        step_down(child<QComboBox>(app, "quake_period"));    // Past 7 Days
        QTRY_COMPARE(h.count_logged("OK quakes count=1513"), 1);
        QCOMPARE(h.count_logged("ERROR Quakes fetch failed: "), 1);
        for (const char* feed : {"1.0_day", "2.5_day", "2.5_week"})
            QCOMPARE(h.count_logged(QString("FETCH quakes feed=") + feed), 1);
        QCOMPARE(title->text(), QString("Earthquake Events (Past 7 Days, M2.5+)"));
        QCOMPARE(table(app)->accessibleName(), title->text());
        QTRY_VERIFY(h.config_text().find(R"("quake_feed": "2.5_week")") != std::string::npos);

        // The late answer counts as a fetch, and is not shown.
        const double answered = app->core().feeds().last_fetch(Feed::Quakes);
        const int results = h.count_logged("OK quakes ");
        server.release_held();
        QTRY_VERIFY(app->core().feeds().last_fetch(Feed::Quakes) > answered);
        QCOMPARE(app->core().quakes().all().size(), std::size_t{1513});
        QCOMPARE(h.count_logged("OK quakes "), results);
    }

    // The stored choice is the lists' at start-up and the first feed fetched; a name that is no
    // feed's gives the day's.
    void theStoredFeedIsTheFirstFetched() {
        for (const auto& [stored, fetched] :
             {std::pair{"4.5_month", "4.5_month"}, std::pair{"4.5_year", "all_day"}}) {
            AppHarness h;
            testing::write_bytes(h.env.config_path(),
                                 std::string(R"({"quake_feed": ")") + stored + "\"}");
            NimbrelApp* app = open(h);
            QVERIFY(app);
            QVERIFY(h.count_logged(QString("FETCH quakes feed=") + fetched) > 0);
            const bool month = QString(fetched) == "4.5_month";
            QCOMPARE(child<QComboBox>(app, "quake_period")->currentText(),
                     QString(month ? "Past 30 Days" : "Past Day"));
            QCOMPARE(child<QComboBox>(app, "quake_level")->currentText(),
                     QString(month ? "M4.5+" : "All"));
        }
    }

    // The order holds across results; the map's events are the table's, in its order.
    void sortingThroughTheDropDown() {
        AppHarness h;
        NimbrelApp* app = open(h);
        QVERIFY(app);
        QVERIFY(h.deliver({week_feed()}));
        step_down(child<QComboBox>(app, "quake_sort"));  // Strongest first
        QCOMPARE(cell(table(app), 0, 1), QString("7.6"));
        QCOMPARE(cell(table(app), 1, 1), QString("7.4"));
        QVERIFY(h.deliver({week_feed()}));
        QCOMPARE(cell(table(app), 0, 1), QString("7.6"));
        QCOMPARE(world_map(app)->events().front().mag, std::optional(7.6));
        QCOMPARE(world_map(app)->events().size(), std::size_t{1513});
        // The alerts and the Overview still read the whole result, in the feed's order.
        QCOMPARE(app->core().quakes().all().front().place, week_feed().front().place);

        step_down(child<QComboBox>(app, "quake_sort"));  // Deepest first
        QCOMPARE(cell(table(app), 0, 2), QString("578.5"));
        step_down(child<QComboBox>(app, "quake_sort"));  // Nearest first, from San Francisco
        const GeoPoint here{app->core().settings().values().lat,
                            app->core().settings().values().lon};
        const auto km = [&here](const QuakeEvent& e) {
            return great_circle_km(here, {e.lat, e.lon});
        };
        const ShownEvents& drawn = world_map(app)->events();
        for (std::size_t i = 1; i < drawn.size(); ++i) QVERIFY(km(drawn[i - 1]) <= km(drawn[i]));
        QCOMPARE(cell(table(app), 0, 3), QString::fromStdString(drawn.front().place));
    }

    // A result that comes while neither the table nor the map is in sight is theirs once each is
    // brought forward, in the order chosen there, with a selection made in the other.
    void viewsOutOfSightCatchUpWhenBroughtForward() {
        AppHarness h;
        NimbrelApp* app = open(h);
        QVERIFY(app);
        QVERIFY(h.deliver({week_feed()}));
        step_down(child<QComboBox>(app, "quake_sort"));  // Strongest first
        app->nb()->setCurrentIndex(0);                   // the Overview
        QVERIFY(h.deliver({std::vector<QuakeEvent>{testing::sample_quake(3.0, "Smaller"),
                                                   testing::sample_quake(5.0, "Larger")}}));
        QCOMPARE(table(app)->model()->rowCount(), 2);
        QCOMPARE(cell(table(app), 0, 3), QString("Larger"));
        QCOMPARE(label_text(app, "quake_showing"), QString("Showing 2 of 2"));
        table(app)->selectRow(1);
        QCOMPARE(world_map(app)->events().size(), std::size_t{2});
        QCOMPARE(world_map(app)->selected(), std::optional<std::size_t>(1));
        QVERIFY(label_text(app, "map_details").contains("Smaller"));
    }

    // The filter narrows the table and the map alike; the alert still sees every event.
    void filterNarrowsTheTableAndTheMap() {
        AppHarness h;
        NimbrelApp* app = open(h);
        QVERIFY(app);
        QVERIFY(h.deliver({week_feed()}));
        QCOMPARE(label_text(app, "quake_showing"),
                 QString("Showing 1513 of 1513 (the table lists the first 500)"));
        type_into(app, "quake_filter_place", "solomon");
        const int solomon = table(app)->model()->rowCount();
        QVERIFY(solomon > 0 && solomon < 100);
        for (int row = 0; row < solomon; ++row)
            QVERIFY(cell(table(app), row, 3).contains("Solomon"));
        QCOMPARE(world_map(app)->events().size(), static_cast<std::size_t>(solomon));
        QCOMPARE(label_text(app, "quake_showing"), QString("Showing %1 of 1513").arg(solomon));

        type_into(app, "quake_filter_mag", "6");
        QTest::keyClick(child<QWidget>(app, "quake_filter_mag")->findChild<QLineEdit*>(),
                        Qt::Key_Return);
        QCOMPARE(table(app)->model()->rowCount(), 2);
        QCOMPARE(cell(table(app), 0, 1), QString("7.4"));  // the newer of the two
        QCOMPARE(cell(table(app), 1, 1), QString("7.6"));
        table(app)->selectRow(1);
        QVERIFY(label_text(app, "quake_details")
                    .contains(" | PAGER: green | Tsunami flag | expected at SF Bay (Default): "));

        // Nothing left: an empty table and map, the alert of the whole result unchanged.
        type_into(app, "quake_filter_place", "Atlantis");
        QCOMPARE(table(app)->model()->rowCount(), 0);
        QCOMPARE(world_map(app)->events().size(), std::size_t{0});
        QVERIFY(child<QLabel>(app, "ov_alert")->text().contains("max 7.6"));
        QCOMPARE(app->core().quakes().all().size(), std::size_t{1513});

        // Emptied: everything again.
        type_into(app, "quake_filter_place", "");
        type_into(app, "quake_filter_mag", "");
        QTest::keyClick(child<QWidget>(app, "quake_filter_mag")->findChild<QLineEdit*>(),
                        Qt::Key_Return);
        QCOMPARE(table(app)->model()->rowCount(), 500);
        QCOMPARE(world_map(app)->events().size(), std::size_t{1513});
    }

    // The button, a double click or Return on a row, and a double click on the map open the
    // page, as https; an address off the agency's site is refused with a box.
    void openingAnEventsPage() {
        AppHarness h;
        QStringList opened;
        h.env.open_on_desktop = [&opened](const QString& target) {
            opened << target;
            return QString();
        };
        NimbrelApp* app = open(h);
        QVERIFY(app);
        std::vector<QuakeEvent> events = week_feed();
        events[1].url = "https://evil.example/earthquake.usgs.gov";
        QVERIFY(h.deliver({events}));
        const QString first =
            QString::fromStdString("https" + events[0].url.substr(events[0].url.find(':')));
        QVERIFY(first.startsWith("https://earthquake.usgs.gov/"));

        h.dialogs->expect(ExpectInformation{"Open Event Page"});  // nothing selected yet
        click(app, "btn_open_quake_page");
        QVERIFY(h.dialogs->all_used());

        QTableView* tree = table(app);
        const QRect row0 = tree->visualRect(tree->model()->index(0, 3));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, row0.center());
        click(app, "btn_open_quake_page");
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, row0.center());
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(opened, (QStringList{first, first, first}));
        QVERIFY(h.log_lines().last().endsWith("] OPEN event page -> " + first));

        const QRect row1 = tree->visualRect(tree->model()->index(1, 3));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, row1.center());
        h.dialogs->expect(ExpectInformation{"Open Event Page"});
        click(app, "btn_open_quake_page");
        QVERIFY(h.dialogs->all_used());
        QCOMPARE(opened.size(), 3);

        // On the map: the strongest event, double-clicked where it is drawn.
        app->nb()->setCurrentWidget(app->tab_map());
        WorldMap* map = world_map(app);
        QTRY_VERIFY(map->isVisible());
        const ShownEvents& drawn = map->events();
        std::size_t strongest = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i].mag.value_or(-10) > drawn[strongest].mag.value_or(-10)) strongest = i;
        const QPoint at = map->to_pixel({drawn[strongest].lat, drawn[strongest].lon}).toPoint();
        QTest::mouseDClick(map, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(opened.size(), 4);
        QVERIFY(opened.last().endsWith("usc000phx5"));
        QVERIFY(opened.last().startsWith("https://earthquake.usgs.gov/"));
    }

    // The picture for the README: the week's M2.5+ feed kept from before, strongest first, the
    // strongest selected.
    void pictureOfAChosenFeedByMagnitude() {
        HttpsServer server(local.localhost());
        server.route(testing::WEATHER_PATH,
                     Route{.body = testing::fixture("open_meteo_current_london.json")});
        server.route("/feed/2.5_week.geojson",
                     Route{.body = testing::fixture("usgs_all_week.geojson")});
        AppHarness h;
        h.env.feeds = local.endpoints(server, 2000ms);
        testing::write_bytes(h.env.config_path(), R"({"quake_feed": "2.5_week"})");
        NimbrelApp* app = h.start();
        app->show();
        app->nb()->setCurrentWidget(app->tab_quakes());
        QVERIFY(QTest::qWaitForWindowExposed(app));
        QTRY_VERIFY(h.count_logged("OK quakes count=1513") > 0 && h.count_logged("OK weather") > 0);
        step_down(child<QComboBox>(app, "quake_sort"));
        table(app)->selectRow(0);
        QCoreApplication::sendPostedEvents();  // pending relayouts, as a running loop would
        QVERIFY(label_text(app, "quake_details").startsWith("Selection: M7.6 "));
        const QImage image = app->grab().toImage();
        const QDir dir(QString(NIMBREL_PICTURES_DIR));
        QVERIFY(dir.mkpath("."));
        const double ratio = app->devicePixelRatio();
        const QString scale = ratio == 1 ? QString() : QString("@%1x").arg(ratio);
        QVERIFY(image.save(dir.filePath(QString("earthquakes%1.png").arg(scale))));
    }
};

QTEST_MAIN(QuakeChoicesTest)
#include "quake_choices_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The places beside the watched one in the real window: the Settings tab's list and its
// buttons, the stored list, the Overview's Places card, and the one request for their weather.
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QTableView>
#include <QtTest>

#include "feeds/fetch_worker.h"
#include "feeds/forecast_client.h"
#include "feeds/http_client.h"
#include "shell/app/feed_scheduler.h"
#include "shell/places/other_places.h"
#include "shell/weather/place_weather.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/local_services.h"
#include "support/recording_notifier.h"
#include "support/sample_records.h"
#include "support/widget_lookup.h"
#include "views/places_card.h"
#include "views/quakes_tab.h"
#include "views/weather_tab.h"
#include "widgets/world_map.h"

using namespace std::chrono_literals;
using namespace nimbrel;
using nimbrel::testing::AppHarness;
using nimbrel::testing::child;
using nimbrel::testing::click;
using nimbrel::testing::label_text;
using nimbrel::testing::type_into;

namespace {

QStringList list_texts(const NimbrelApp* app) {
    QStringList texts;
    const auto* list = child<QListWidget>(app, "places_list");
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text().section("  (", 0, 0);
    return texts;
}

QStringList card_column(const NimbrelApp* app, int column) {
    QStringList texts;
    const QAbstractItemModel* model = child<QTableView>(app, "places_table")->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

void add_place(NimbrelApp* app, const QString& label, const QString& lat, const QString& lon) {
    type_into(app, "place_new_label", label);
    type_into(app, "place_new_lat", lat);
    type_into(app, "place_new_lon", lon);
    click(app, "btn_place_add");
}

WeatherSnapshot reading(const std::string& label, double lat, double lon, double celsius) {
    WeatherSnapshot w{TimePoint{}, label, lat, lon};
    w.temperature_c = celsius;
    w.windspeed_kmh = 10;
    w.weathercode = 3;
    return w;
}

}  // namespace

class PlacesViewTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { http_global_init(); }

    // Added, moved, removed and watched through the Settings tab's buttons; the list is kept in
    // the configuration only while it is not empty, and the Overview shows it.
    void theListThroughItsButtons() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        QVERIFY(!child<PlacesCard>(app, "places_card")->isVisibleTo(app));

        add_place(app, "Office", "47.37", "8.54");
        add_place(app, "Plant", "-33.9", "151.2");
        add_place(app, "office", "1", "2");  // labels stay unique, whatever their case
        QCOMPARE(list_texts(app), (QStringList{"Office", "Plant", "office (2)"}));
        QVERIFY(child<PlacesCard>(app, "places_card")->isVisibleTo(app));
        QCOMPARE(card_column(app, 0),
                 (QStringList{"SF Bay (Default)", "Office", "Plant", "office (2)"}));
        app->core().saves().finish();
        QVERIFY(h.config_text().find(R"("label": "Plant")") != std::string::npos);

        auto* list = child<QListWidget>(app, "places_list");
        const auto enabled = [app](const char* button) {
            return child<QWidget>(app, button)->isEnabled();
        };
        list->setCurrentRow(2);
        QVERIFY(enabled("btn_place_up") && !enabled("btn_place_down"));
        click(app, "btn_place_up");
        QCOMPARE(list_texts(app), (QStringList{"Office", "office (2)", "Plant"}));
        QCOMPARE(list->currentRow(), 1);  // the chosen place moves with its row
        click(app, "btn_place_remove");
        QCOMPARE(list_texts(app), (QStringList{"Office", "Plant"}));

        // Watched: the place becomes the watched one, and the one watched before its row.
        list->setCurrentRow(1);
        click(app, "btn_place_watch");
        QCOMPARE(app->core().settings().values().location_label, std::string("Plant"));
        QCOMPARE(list_texts(app), (QStringList{"Office", "SF Bay (Default)"}));
        QCOMPARE(h.count_logged("LOCATION UPDATED -> Plant (-33.9000, 151.2000)"), 1);
        // The map marks the places beside the watched one; the rings stay around the watched.
        const auto* map = child<WorldMap>(app, "world_map");
        QCOMPARE(map->label(), QString("Plant"));
        QCOMPARE(map->other_places().size(), std::size_t{2});
        QCOMPARE(map->other_places().at(1).label, QString("SF Bay (Default)"));
        QCOMPARE(map->other_places().at(0).where.lat, 47.37);
        QCOMPARE(card_column(app, 0), (QStringList{"Plant", "Office", "SF Bay (Default)"}));

        // None left: the card goes and so does the key.
        list->setCurrentRow(0);
        click(app, "btn_place_remove");
        list->setCurrentRow(0);
        click(app, "btn_place_remove");
        QVERIFY(!child<PlacesCard>(app, "places_card")->isVisibleTo(app));
        app->core().saves().finish();
        QVERIFY(h.config_text().find("places") == std::string::npos);
        // Nothing chosen: the buttons that act on a row are not offered.
        for (const char* button :
             {"btn_place_remove", "btn_place_up", "btn_place_down", "btn_place_watch"})
            QVERIFY2(!enabled(button), button);
        QVERIFY(h.dialogs->all_used());
    }

    // Nine beside the watched one at most; bad fields are refused as Apply Location refuses
    // them.
    void tenPlacesAndBadFields() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        h.dialogs->expect(testing::ExpectError{"Invalid Coordinates"});
        add_place(app, "Nowhere", "95", "0");
        h.dialogs->expect(testing::ExpectError{"Invalid Input"});
        add_place(app, "Nowhere", "north", "0");
        for (int i = 0; i < 9; ++i) add_place(app, QString("P%1").arg(i), "10", QString::number(i));
        QCOMPARE(list_texts(app).size(), 9);
        // The tenth is not offered, and the card says why.
        QVERIFY(!child<QWidget>(app, "btn_place_add")->isEnabled());
        QVERIFY(!child<QWidget>(app, "places_full")->isHidden());
        QVERIFY(h.dialogs->all_used());
        // Stored, and read back by the next run in the same order.
        app->close();
        QTRY_VERIFY(h.app() == nullptr);
        app = h.start();
        QVERIFY(h.settle());
        QCOMPARE(list_texts(app).front(), QString("P0"));
        QCOMPARE(list_texts(app).size(), 9);
    }

    // The readings of the other places come in one request, apart from the watched place's
    // own, and each lands on its row; the watched place's request is the one it always was.
    void theirWeatherInOneRequest() {
        testing::LocalServices local{"Places View CA"};
        testing::HttpsServer server(local.localhost());
        server.route(
            testing::WEATHER_PATH,
            testing::Route{.body = "[" + testing::fixture("open_meteo_current_berlin.json") + "," +
                                   testing::fixture("open_meteo_current_london.json") + "]"});
        AppHarness h;
        h.env.feeds = local.endpoints(server, 2000ms);
        testing::write_bytes(h.env.config_path(), R"({"places": [
            {"label": "Berlin", "lat": 52.52, "lon": 13.44},
            {"label": "London", "lat": 51.49, "lon": -0.13}]})");
        NimbrelApp* app = h.start();
        QTRY_COMPARE(card_column(app, 1), (QStringList{"--", "7.2 \u00b0C", "14.1 \u00b0C"}));
        QCOMPARE(card_column(app, 3).at(1), QString("Partly cloudy"));
        const auto lines = server.request_lines();
        const auto asked = [&lines](const std::string& query) {
            return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
                return l.starts_with("GET " + std::string(testing::WEATHER_PATH) + "?" + query);
            });
        };
        QCOMPARE(asked("latitude=52.52%2C51.49&longitude=13.44%2C-0.13&current_weather=true"), 1);
        QCOMPARE(asked("latitude=37.7749&longitude=-122.4194&current_weather=true&timezone=UTC"),
                 1);
        // No line of the log speaks of them.
        for (const QString& line : h.log_lines())
            QVERIFY2(!line.contains("Berlin") && !line.contains("52.52"), qPrintable(line));
    }

    // An answer that comes after its place was removed or moved goes only to the places still
    // listed as they were asked for.
    void anAnswerForAPlaceDroppedMeanwhile() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        add_place(app, "Office", "47.37", "8.54");
        add_place(app, "Plant", "-33.9", "151.2");
        PlacesWeatherResult result{
            {{"Office", 47.37, 8.54}, {"Plant", -33.9, 151.2}},
            {reading("Office", 47.37, 8.54, 3), reading("Plant", -33.9, 151.2, 25)},
            {}};
        auto* list = child<QListWidget>(app, "places_list");
        list->setCurrentRow(0);
        click(app, "btn_place_remove");
        // Their answers log nothing: each is handed over and waited for by what it shows.
        app->core().feeds().queue()->put({result});
        QTRY_COMPARE(card_column(app, 1), (QStringList{"--", "25.0 \u00b0C"}));
        QCOMPARE(card_column(app, 0), (QStringList{"SF Bay (Default)", "Plant"}));
        // A failure keeps what was heard. (The fetch the new list asked for is made and answered
        // first.)
        FeedScheduler& feeds = app->core().feeds();
        QTRY_VERIFY(
            (feeds.pump(), !feeds.waiting(Feed::PlacesWeather) && fetch_workers_in_flight() == 0));
        feeds.pump();
        QSignalSpy taken(&app->core().others(), &OtherPlaces::changed);
        app->core().feeds().queue()->put(
            {PlacesWeatherResult{result.places, {}, "HTTP Error 503: Busy"}});
        QTRY_COMPARE(taken.count(), 1);
        QCOMPARE(card_column(app, 1), (QStringList{"--", "25.0 \u00b0C"}));
        // A row clicked opens the Weather tab.
        auto* table = child<QTableView>(app, "places_table");
        app->show();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(1, 0)).center());
        QCOMPARE(app->nb()->currentWidget(), static_cast<QWidget*>(app->tab_weather()));
    }

    // A forecast, warnings or air asked for a place beside the watched one goes to that place
    // alone and counts for none of the watched place's schedules.
    void theirOwnAnswersGoToThemAlone() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        add_place(app, "Office", "47.37", "8.54");
        auto* others = &app->core().others();
        QCOMPARE(others->size(), std::size_t{1});
        const double forecast_asked = app->core().feeds().last_fetch(Feed::Forecast);
        const std::string watched_failure = app->core().weather().forecast_failure();
        ResultMessage message{ForecastResult{47.37, 8.54, Forecast{}, {}}};
        message.feed = OTHER_PLACE_TAG;
        QSignalSpy taken(&others->weather(0), &PlaceWeather::forecast_changed);
        app->core().feeds().queue()->put(message);
        QTRY_COMPARE(taken.count(), 1);
        QVERIFY(others->weather(0).forecast() != nullptr);
        QCOMPARE(app->core().feeds().last_fetch(Feed::Forecast), forecast_asked);
        QCOMPARE(app->core().weather().forecast_failure(), watched_failure);
        // One that cannot tell its place (no thread started for it) goes to none.
        ResultMessage lost{AirResult{NAN, NAN, std::nullopt, "no thread"}};
        lost.feed = OTHER_PLACE_TAG;
        QSignalSpy air(&others->weather(0), &PlaceWeather::air_changed);
        app->core().feeds().queue()->put(lost);
        app->core().feeds().queue()->put(message);
        QTRY_COMPARE(taken.count(), 2);
        QCOMPARE(air.count(), 0);
    }

    // The Weather tab's chooser: every card shows the place chosen, the watched one at first,
    // and a click on the Overview's row chooses it too; a place removed gives the watched back.
    void theWeatherTabShowsThePlaceChosen() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        auto* chooser = child<QComboBox>(app, "weather_place_var");
        QVERIFY(chooser->isHidden());
        add_place(app, "Office", "47.37", "8.54");
        QVERIFY(!chooser->isHidden());
        QCOMPARE(chooser->count(), 2);
        auto* others = &app->core().others();
        QSignalSpy taken(others, &OtherPlaces::changed);
        app->core().feeds().queue()->put({PlacesWeatherResult{
            {{"Office", 47.37, 8.54}}, {reading("Office", 47.37, 8.54, 3)}, {}}});
        ResultMessage forecast{ForecastResult{47.37, 8.54, Forecast{}, {}}};
        forecast.feed = OTHER_PLACE_TAG;
        app->core().feeds().queue()->put(forecast);
        QTRY_VERIFY(others->weather(0).forecast() != nullptr);
        const QString watched_status = label_text(app, "fc_status");

        chooser->setCurrentIndex(1);
        emit chooser->activated(1);  // as a choice in the list does
        QCOMPARE(label_text(app, "w_loc"), QString("Office  (47.3700, 8.5400)"));
        QCOMPARE(label_text(app, "w_temp"), QString("Temp: 3.0\u00b0C  |  37.4\u00b0F"));
        QVERIFY(label_text(app, "fc_status").startsWith("Fetched: "));
        // The Overview keeps the watched place.
        QVERIFY(label_text(app, "ov_loc").contains("SF Bay (Default)"));

        emit chooser->activated(0);
        QVERIFY(label_text(app, "w_loc").contains("SF Bay (Default)"));
        QCOMPARE(label_text(app, "fc_status"), watched_status);

        // From the Overview's row.
        app->show();
        auto* table = child<QTableView>(app, "places_table");
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(1, 0)).center());
        QCOMPARE(app->nb()->currentWidget(), static_cast<QWidget*>(app->tab_weather()));
        QCOMPARE(chooser->currentIndex(), 1);
        QVERIFY(label_text(app, "w_loc").contains("Office"));
        // Removed: the watched place comes back.
        child<QListWidget>(app, "places_list")->setCurrentRow(0);
        click(app, "btn_place_remove");
        QVERIFY(chooser->isHidden());
        QVERIFY(label_text(app, "w_loc").contains("SF Bay (Default)"));
    }

    // Each place has its warnings, its strongest shaking and its alerts on the Places card; the
    // desktop is told of a place's alert once, naming the place, and not of the watched
    // place's for it.
    void theirAlertsNamedAndToldOnce() {
        AppHarness h;
        auto told = std::make_shared<testing::ToldList>();
        testing::record_notifications(h.env, told);
        testing::write_bytes(h.env.config_path(), R"({"places": [
            {"label": "Point Reyes", "lat": 38.1, "lon": -122.57},
            {"label": "Zurich", "lat": 47.37, "lon": 8.54}]})");
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        QCOMPARE(card_column(app, 4), (QStringList{"--", "--", "--"}));
        QCOMPARE(card_column(app, 5), (QStringList{"--", "--", "--"}));

        // M4.8 by Point Reyes: felt there and at the watched place (41 km off), not in Zurich.
        const QuakeEvent quake = testing::sample_quake(4.8, "Bay");
        const std::vector<QuakeEvent> quakes = {quake};
        QVERIFY(h.deliver({quakes}));
        const QStringList shaking = card_column(app, 5);
        QCOMPARE(shaking.at(2), QString("none felt"));
        QVERIFY(shaking.at(0).startsWith("IV"));
        QVERIFY(shaking.at(1) != "none felt" && shaking.at(1) != "--");
        QCOMPARE(card_column(app, 6), (QStringList{"Alert", "Alert", ""}));
        const QAbstractItemModel* model = child<QTableView>(app, "places_table")->model();
        QVERIFY(model->index(1, 6).data(Qt::ToolTipRole).toString().startsWith("Shaking "));

        const auto named = [&told](const QString& label) {
            return std::ranges::count_if(*told, [&](const DesktopNotification& n) {
                return n.summary.endsWith(" expected at " + label);
            });
        };
        QTRY_COMPARE(named("Point Reyes"), 1);
        QCOMPARE(named("SF Bay (Default)"), 1);
        QCOMPARE(named("Zurich"), 0);
        QVERIFY(h.deliver({quakes}));
        QCOMPARE(named("Point Reyes"), 1);

        // Warnings heard at Zurich: counted on the card, the severe one told naming the place.
        auto* others = &app->core().others();
        OfficialWarning w;
        w.id = "urn:test:flood";
        w.event = "Flood Warning";
        w.status = "Actual";
        w.message_type = "Alert";
        w.severity = Severity::Severe;
        w.headline = "Rivers rising";
        ResultMessage warnings{
            WarningsResult{47.37, 8.54, Coverage::Covered, std::vector{w}, {}, utc_now()}};
        warnings.feed = OTHER_PLACE_TAG;
        app->core().feeds().queue()->put(warnings);
        QTRY_VERIFY(others->weather(1).warnings() != nullptr);
        QCOMPARE(card_column(app, 4).at(2), QString("1, Severe"));
        QCOMPARE(card_column(app, 6).at(2), QString("Alert"));
        QCOMPARE(testing::count_of(*told, AlertKind::Warning), 1);
        QCOMPARE(told->back().body, QString("at Zurich: Rivers rising"));
        // Again, followed by a forecast: once that is taken, so are the warnings before it.
        app->core().feeds().queue()->put(warnings);
        ResultMessage forecast{ForecastResult{47.37, 8.54, Forecast{}, {}}};
        forecast.feed = OTHER_PLACE_TAG;
        app->core().feeds().queue()->put(forecast);
        QTRY_VERIFY(others->weather(1).forecast() != nullptr);
        QCOMPARE(testing::count_of(*told, AlertKind::Warning), 1);

        // Another run on the same data folder tells nothing again.
        app->close();
        QTRY_VERIFY(h.app() == nullptr);
        app = h.start();
        QVERIFY(h.settle());
        QVERIFY(h.deliver({quakes}));
        QCOMPARE(named("Point Reyes"), 1);
        app->core().feeds().queue()->put(warnings);
        QTRY_VERIFY(app->core().others().weather(1).warnings() != nullptr);
        QCOMPARE(testing::count_of(*told, AlertKind::Warning), 1);
    }

    // Strong wind ahead in a place's forecast marks its row and is told once a spell, naming
    // the place.
    void theirWindAheadToldOnce() {
        AppHarness h;
        // 2026-12-17 00:30 UTC: the London forecast's front brings gusts of 50 km/h from 09:00.
        const TimePoint now =
            TimePoint(std::chrono::sys_days(std::chrono::year(2026) / std::chrono::December / 17)) +
            30min;
        h.env.clock = [now] { return now; };
        auto told = std::make_shared<testing::ToldList>();
        testing::record_notifications(h.env, told);
        testing::write_bytes(h.env.config_path(),
                             R"({"places": [{"label": "Office", "lat": 51.5, "lon": -0.12}]})");
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        auto* others = &app->core().others();
        ResultMessage forecast{ForecastResult{
            51.5,
            -0.12,
            forecast_from_answer(parse_json(testing::fixture("open_meteo_forecast_london.json")),
                                 51.5, -0.12, now),
            {}}};
        forecast.feed = OTHER_PLACE_TAG;
        for (int i = 0; i < 2; ++i) {
            QSignalSpy taken(&others->weather(0), &PlaceWeather::forecast_changed);
            app->core().feeds().queue()->put(forecast);
            QTRY_COMPARE(taken.count(), 1);
        }
        QCOMPARE(testing::count_of(*told, AlertKind::WindAhead), 1);
        const DesktopNotification& n =
            *std::ranges::find(*told, AlertKind::WindAhead, &DesktopNotification::kind);
        QCOMPARE(n.body, QString("Gusts to 70 km/h expected from 09:00 GMT at Office"));
        QCOMPARE(card_column(app, 6).at(1), QString("Alert"));
        const QAbstractItemModel* model = child<QTableView>(app, "places_table")->model();
        QVERIFY(model->index(1, 6).data(Qt::ToolTipRole).toString().contains("Gusts to 70 km/h"));
    }

    // The Earthquakes tab measures from the place chosen there: the nearest order, the details
    // line's shaking and the map's rings follow it; the Overview keeps the watched place; a
    // place removed gives the watched one back.
    void theEarthquakesMeasuredFromThePlaceChosen() {
        AppHarness h;
        testing::write_bytes(h.env.config_path(), R"({"places": [
            {"label": "Zurich", "lat": 47.37, "lon": 8.54}]})");
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        app->nb()->setCurrentWidget(app->tab_quakes());
        auto* chooser = child<QComboBox>(app, "quake_place_var");
        QVERIFY(!chooser->isHidden());
        QCOMPARE(chooser->count(), 2);
        QuakeEvent alps = testing::sample_quake(5.0, "Alps", 10.0, "https://quakes.test/alps");
        alps.lat = 47.4;
        alps.lon = 8.6;
        QVERIFY(h.deliver({std::vector<QuakeEvent>{testing::sample_quake(4.8, "Bay"), alps}}));
        auto* sort = child<QComboBox>(app, "quake_sort");
        sort->setCurrentText("Nearest first");
        emit sort->activated(sort->currentIndex());  // as a choice in the list does
        const QAbstractItemModel* rows = child<QTableView>(app, "quake_tree")->model();
        QCOMPARE(rows->index(0, 3).data().toString(), QString("Bay"));

        chooser->setCurrentIndex(1);
        emit chooser->activated(1);
        QCOMPARE(rows->index(0, 3).data().toString(), QString("Alps"));
        const auto* map = child<WorldMap>(app, "world_map");
        QCOMPARE(map->label(), QString("Zurich"));
        QCOMPARE(map->other_places().size(), std::size_t{1});
        QCOMPARE(map->other_places().front().label, QString("SF Bay (Default)"));
        child<QTableView>(app, "quake_tree")->selectRow(0);
        QVERIFY2(label_text(app, "quake_details").contains(" expected at Zurich"),
                 qPrintable(label_text(app, "quake_details")));
        QVERIFY(label_text(app, "ov_shaking").contains("SF Bay (Default)"));

        child<QListWidget>(app, "places_list")->setCurrentRow(0);
        click(app, "btn_place_remove");
        QVERIFY(chooser->isHidden());
        QCOMPARE(map->label(), QString("SF Bay (Default)"));
        QCOMPARE(rows->index(0, 3).data().toString(), QString("Bay"));
    }

    // The Overview with four places and the Settings tab's list, rendered into the build folder
    // to look at.
    void picturesOfThePlaces() {
        AppHarness h;
        testing::write_bytes(h.env.config_path(), R"({"places": [
            {"label": "Office", "lat": 47.37, "lon": 8.54},
            {"label": "Plant", "lat": -33.87, "lon": 151.21},
            {"label": "Point Reyes", "lat": 38.1, "lon": -122.57}]})");
        NimbrelApp* app = h.start();
        app->resize(1220, 760);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app));
        QVERIFY(h.settle());
        QVERIFY(h.deliver({reading("SF Bay (Default)", 37.7749, -122.4194, 14.2)}));
        app->core().feeds().queue()->put({PlacesWeatherResult{
            {{"Office", 47.37, 8.54}, {"Plant", -33.87, 151.21}, {"Point Reyes", 38.1, -122.57}},
            {reading("Office", 47.37, 8.54, 3.5), reading("Plant", -33.87, 151.21, 24.8),
             reading("Point Reyes", 38.1, -122.57, 12.9)},
            {}}});
        QVERIFY(h.deliver({std::vector<QuakeEvent>{testing::sample_quake(4.8, "Bay")}}));
        QTRY_COMPARE(card_column(app, 1).at(2), QString("24.8 °C"));
        const QDir dir(QString(NIMBREL_PICTURES_DIR));
        QVERIFY(dir.mkpath("."));
        for (auto [tab, file] : {std::pair{0, "overview-places.png"}, {5, "settings-places.png"}}) {
            app->nb()->setCurrentIndex(tab);
            QCoreApplication::sendPostedEvents();
            QVERIFY(app->grab().toImage().save(dir.filePath(file)));
        }
    }
};

QTEST_MAIN(PlacesViewTest)
#include "places_view_test.moc"

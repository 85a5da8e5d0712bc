// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLineEdit>
#include <QTest>

#include "feeds/fetch_worker.h"
#include "feeds/http_client.h"
#include "shell/settings/settings_model.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/https_server.h"
#include "support/local_services.h"
#include "support/widget_lookup.h"

using namespace nimbrel;
using namespace std::chrono_literals;
using nimbrel::testing::AppHarness;
using nimbrel::testing::child;
using nimbrel::testing::click;
using nimbrel::testing::ExpectChoice;
using nimbrel::testing::ExpectError;
using nimbrel::testing::ExpectInformation;
using nimbrel::testing::field_text;
using nimbrel::testing::HttpsServer;
using nimbrel::testing::Route;
using nimbrel::testing::type_into;

// Find Place on the Settings tab against a local HTTPS server with a hand-made answer.
class PlaceSearchTest : public QObject {
    Q_OBJECT

    testing::LocalServices local{"Place Search Test CA"};

    // A settled window whose searches go to the server.
    NimbrelApp* open(AppHarness& h, const HttpsServer& server) {
        // The search address and its time limit go into the environment before start(), so the
        // window has them from the beginning. The 1000 ms is the "1 s" in the message of the stall
        // case.
        local.point_search(h.env.feeds, server, 1000ms);
        NimbrelApp* app = h.start();
        // QVERIFY cannot be used in a function that returns a value, so a window that does not
        // settle is reported as null, and each caller checks for it before going on.
        return h.settle() ? app : nullptr;
    }

    // A QCOMPARE that fails here returns from this helper only: the test is marked as failed, but
    // the caller carries on with its next line. The numbers are compared as text, exactly as the
    // fields show them.
    static void expect_fields(const NimbrelApp* app, const char* label, const char* lat,
                              const char* lon) {
        QCOMPARE(field_text(app, "loc_label_var"), QString(label));
        QCOMPARE(field_text(app, "lat_var"), QString(lat));
        QCOMPARE(field_text(app, "lon_var"), QString(lon));
    }

  private slots:
    void initTestCase() { http_global_init(); }

    // A place found by name in the place-to-add field is added beside the watched one with
    // "Add"; the watched place, and the Location fields, stay as they were.
    void aPlaceFoundIsAddedBeside() {
        // Declared before the harness and so destroyed after it: the server is still there while
        // the window is being torn down.
        HttpsServer server(local.localhost());
        server.route("/v1/search", {.body = testing::fixture("geocoding_zurich_handmade.json")});
        AppHarness h;
        NimbrelApp* app = open(h, server);
        QVERIFY(app);
        type_into(app, "place_new_label", "Zürich");
        // The number is the match to choose, counted from 0 without the heading row.
        h.dialogs->expect(ExpectChoice{"Choose a Place", 0});
        click(app, "btn_place_find");
        // The answer comes from a worker, so the check is retried while events run; the fields may
        // be read only once the chooser has been used.
        QTRY_VERIFY(h.dialogs->all_used());
        QCOMPARE(field_text(app, "place_new_label"), QString("Zürich, Switzerland"));
        QCOMPARE(field_text(app, "place_new_lat"), QString("47.36667"));
        expect_fields(app, "SF Bay (Default)", "37.7749", "-122.4194");
        click(app, "btn_place_add");
        QCOMPARE(app->core().settings().places().size(), std::size_t{1});
        // The place is stored under the name filled in from the chosen match, not under the
        // "Zürich" that was typed.
        QCOMPARE(app->core().settings().places().front(),
                 (SavedPlace{"Zürich, Switzerland", 47.36667, 8.55}));
        QCOMPARE(app->core().settings().values().location_label, std::string("SF Bay (Default)"));
        expect_fields(app, "SF Bay (Default)", "37.7749", "-122.4194");
        // Adding the place empties the label field again.
        QCOMPARE(field_text(app, "place_new_label"), QString());
    }

    void aChosenPlaceFillsTheFieldsAndNothingElse() {
        HttpsServer server(local.localhost());
        server.route("/v1/search", {.body = testing::fixture("geocoding_zurich_handmade.json")});
        AppHarness h;
        NimbrelApp* app = open(h, server);
        QVERIFY(app);
        const QStringList log_before = h.log_lines();
        type_into(app, "loc_label_var", "Zürich");
        h.dialogs->expect(ExpectChoice{"Choose a Place", 0});
        click(app, "btn_find_place");
        QTRY_VERIFY(h.dialogs->all_used());
        const auto& rows = h.dialogs->shown.back().rows;
        // Four rows are the heading and three matches.
        QCOMPARE(rows.size(), std::size_t{4});
        QCOMPARE(rows[0],
                 (QStringList{"Name", "Region", "Country", "Latitude", "Longitude", "Population"}));
        // The chooser rounds coordinates to four decimals, but the fields get the fuller value:
        // 47.3667 here becomes 47.36667 below, and 8.5500 becomes 8.55.
        QCOMPARE(rows[1],
                 (QStringList{"Zürich", "Zurich", "Switzerland", "47.3667", "8.5500", "341730"}));
        // A match without a region keeps an empty cell, so the columns after it stay in line.
        QCOMPARE(rows[3], (QStringList{"東京", "", "Japan", "35.6895", "139.6917", "8336599"}));
        expect_fields(app, "Zürich, Switzerland", "47.36667", "8.55");
        // Nothing is stored or logged until Apply Location.
        QCOMPARE(app->core().settings().values().location_label, std::string("SF Bay (Default)"));
        QVERIFY(!std::filesystem::exists(h.env.config_path()));
        QCOMPARE(h.log_lines(), log_before);
        click(app, "btn_apply_location");
        // log_before.size() is the index of the first line logged after the click, and section()
        // removes its time stamp.
        QCOMPARE(h.log_lines().at(log_before.size()).section("] ", 1),
                 QString("LOCATION UPDATED -> Zürich, Switzerland (47.3667, 8.5500)"));

        // Return in the label field searches too; a cancelled chooser changes nothing.
        type_into(app, "loc_label_var", "Zurich");
        h.dialogs->expect(ExpectChoice{"Choose a Place", std::nullopt});
        QTest::keyClick(child<QLineEdit>(app, "loc_label_var"), Qt::Key_Return);
        QTRY_VERIFY(h.dialogs->all_used());
        // The label is what was just typed, while the coordinates are still those of the earlier
        // choice.
        expect_fields(app, "Zurich", "47.36667", "8.55");
        QCOMPARE(server.request_lines().back(),
                 std::string("GET /v1/search?name=Zurich&count=10&language=en&format=json "
                             "HTTP/1.1"));
    }

    // Qt Test runs the function of the same name without "_data" once per row. The values in a row
    // must follow the order and types of the columns.
    void failuresShowABoxAndChangeNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("stall");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // Spaces around the name do not count: " Z " is three characters typed but only one to
        // search for.
        QTest::newRow("one character") << " Z " << 200 << "" << false << "Find Place"
                                       << "Type at least 2 characters of a place name.";
        QTest::newRow("empty results")
            << "Nowhere" << 200 << R"({"results":[]})" << false << "No Place Found"
            << "No place matches \"Nowhere\".";
        // An answer without a "results" key means no match, just like an empty list, and is not
        // treated as an error.
        QTest::newRow("no results key")
            << "Nowhere" << 200 << R"({"generationtime_ms":0.3})" << false << "No Place Found"
            << "No place matches \"Nowhere\".";
        QTest::newRow("server error") << "Berlin" << 500 << "{}" << false << "Place Search Failed"
                                      << "HTTP Error 500: Internal Server Error";
        QTest::newRow("stall") << "Berlin" << 200 << "{}" << true << "Place Search Failed"
                               << "timed out: no data for 1 s";
        // A match that lacks a coordinate fails the whole search with a reason; it is not skipped.
        QTest::newRow("another shape")
            << "Berlin" << 200 << R"({"results":[{"name":"B"}]})" << false << "Place Search Failed"
            << "a match has no latitude";
    }

    void failuresShowABoxAndChangeNothing() {
        QFETCH(QString, typed);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, stall);
        QFETCH(QString, title);
        QFETCH(QString, text);
        HttpsServer server(local.localhost());
        server.route("/v1/search", {.status = status,
                                    .reason = status == 500 ? "Internal Server Error" : "OK",
                                    .body = body.toStdString(),
                                    .mode = stall ? Route::Mode::NoAnswer : Route::Mode::Normal});
        AppHarness h;
        NimbrelApp* app = open(h, server);
        QVERIFY(app);
        const QStringList log_before = h.log_lines();
        type_into(app, "loc_label_var", typed);
        // Finding nothing is reported in an information box; the other rows, the too short name
        // included, expect an error box.
        if (title == "No Place Found")
            h.dialogs->expect(ExpectInformation{title});
        else
            h.dialogs->expect(ExpectError{title});
        click(app, "btn_find_place");
        // The wait has to be longer than the one-second limit that the stall row runs into.
        QTRY_VERIFY_WITH_TIMEOUT(h.dialogs->all_used(), 3000);
        QCOMPARE(h.dialogs->shown.back().text, text);
        // The label is compared with the text as typed, so the spaces in " Z " must still be in
        // the field.
        expect_fields(app, qPrintable(typed), "37.7749", "-122.4194");
        QCOMPARE(h.log_lines(), log_before);
    }

    void aNewerSearchReplacesTheOlder() {
        HttpsServer server(local.localhost());
        // Held answers stay at the server until release_held(), which keeps the first search open
        // while the second is started. Both searches get the same body, so a wrongly accepted
        // older answer shows up as an extra chooser, not as different matches.
        server.route("/v1/search",
                     {.body = testing::fixture("geocoding_zurich_handmade.json"), .held = true});
        AppHarness h;
        NimbrelApp* app = open(h, server);
        QVERIFY(app);
        type_into(app, "loc_label_var", "Zurich");
        click(app, "btn_find_place");
        type_into(app, "loc_label_var", "Tokyo");
        click(app, "btn_find_place");
        // Both requests must have reached the server before the release; otherwise the older
        // search might not be under way at all.
        QTRY_COMPARE(server.request_lines().size(), std::size_t{2});
        // One chooser only, for the newer search: a second would fail the script.
        h.dialogs->expect(ExpectChoice{"Choose a Place", 2});
        server.release_held();
        QTRY_VERIFY(h.dialogs->all_used());
        // Both answers are queued once their workers have ended; a result queued behind them is
        // handled after them, so once it is, the older answer has been handled (and dropped).
        QTRY_COMPARE(fetch_workers_in_flight(), 0);
        QVERIFY(h.deliver({std::string("Weather fetch failed: queued behind both answers")}));
        // The count is read only after the queued result has been handled, when a chooser for the
        // older answer would already have appeared.
        QCOMPARE(static_cast<int>(h.dialogs->shown.size()), 1);
        expect_fields(app, "東京, Japan", "35.6895", "139.69171");
    }
};

QTEST_MAIN(PlaceSearchTest)
#include "place_search_test.moc"

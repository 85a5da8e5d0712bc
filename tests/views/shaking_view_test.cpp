// SPDX-License-Identifier: GPL-3.0-or-later
// The shaking expected at the watched place in the real window: the Overview's line, the details
// lines of the table and the map, and both anew for another place.
#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <QtTest>

#include "feeds/http_client.h"
#include "support/app_harness.h"
#include "support/sample_records.h"
#include "support/widget_lookup.h"

using namespace nimbrel;
using nimbrel::testing::AppHarness;
using nimbrel::testing::child;
using nimbrel::testing::label_text;
using nimbrel::testing::sample_quake;

class ShakingViewTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { http_global_init(); }

    void theStrongestShakingAtThePlaceAndAtAnother() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        // Before any result the line says nothing.
        QVERIFY(!child<QWidget>(app, "ov_shaking")->isVisibleTo(app));

        // 41 km from the default place, 12.5 km deep: M5.0 gives 3.96 there (IV), M4.0 2.53
        // (III); an M6.5 across the Pacific is not felt at all.
        QuakeEvent far = sample_quake(6.5, "Far away");
        far.lat = -20;
        far.lon = 170;
        QVERIFY(h.deliver({std::vector<QuakeEvent>{far, sample_quake(4.0, "Small"),
                                                   sample_quake(5.0, "Larger")}}));
        QCOMPARE(
            label_text(app, "ov_shaking"),
            QString("Strongest shaking at SF Bay (Default): IV (light), M5.0 Larger, 41 km away"));
        auto* table = child<QTableView>(app, "quake_tree");
        table->selectRow(1);
        QVERIFY(label_text(app, "quake_details")
                    .endsWith("| Small | (38.123, -122.568) | https://quakes.test/event | expected "
                              "at SF Bay (Default): III (weak)"));
        QVERIFY(
            label_text(app, "map_details").endsWith(" | expected at SF Bay (Default): III (weak)"));

        // Ordered by the shaking here, and only what is felt here.
        auto* sort = child<QComboBox>(app, "quake_sort");
        sort->setCurrentText("Shaking here");
        emit sort->activated(sort->currentIndex());  // as a choice in the list does
        // The place is the table's fourth column.
        const auto place_at = [table](int row) {
            return table->model()->index(row, 3).data().toString();
        };
        QCOMPARE(place_at(0), QString("Larger"));
        QCOMPARE(place_at(2), QString("Far away"));
        child<QCheckBox>(app, "quake_filter_felt")->click();
        QCOMPARE(table->model()->rowCount(), 2);
        child<QCheckBox>(app, "quake_filter_felt")->click();
        QCOMPARE(table->model()->rowCount(), 3);
        // In the feed's order, which another place does not change, an event chosen.
        sort->setCurrentText("Newest first");
        emit sort->activated(sort->currentIndex());
        table->selectRow(1);

        // Another place: nothing there is felt, and the chosen event says so too.
        testing::type_into(app, "loc_label_var", "Berlin");
        testing::type_into(app, "lat_var", "52.52");
        testing::type_into(app, "lon_var", "13.405");
        testing::click(app, "btn_apply_location");
        QCOMPARE(label_text(app, "ov_shaking"), QString("Nothing in the feed is felt at Berlin"));
        QVERIFY(label_text(app, "quake_details").endsWith(" | expected at Berlin: I (not felt)"));
        // The specified lines are as they were.
        QVERIFY(
            label_text(app, "ov_quakes").startsWith("Earthquakes: 3 events (latest: M6.5 @ Far"));
    }
};

QTEST_MAIN(ShakingViewTest)
#include "shaking_view_test.moc"

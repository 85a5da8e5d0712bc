// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QTest>

#include "foundation/quakes/event_identity.h"
#include "shell/quakes/quake_watch.h"
#include "support/sample_records.h"

using namespace nimbrel;
using namespace std::chrono_literals;
using nimbrel::testing::sample_quake;

namespace {

QuakeWatch::Result result_of(std::vector<QuakeEvent> events) {
    return std::make_shared<const std::vector<QuakeEvent>>(std::move(events));
}

QuakeEvent quake(double mag, const std::string& name) {
    return sample_quake(mag, name, 10.0, "https://quakes.test/" + name);
}

}  // namespace

class QuakeWatchTest : public QObject {
    Q_OBJECT

  private slots:
    // A result is heard, takes the selection with it and is what is shown; the archive's
    // result stands in only until then.
    void aResultAndTheOneSelected() {
        QuakeWatch watch(nullptr, 0ms);
        QSignalSpy result(&watch, &QuakeWatch::result_changed);
        QSignalSpy selection(&watch, &QuakeWatch::selection_changed);
        watch.set_archived(result_of({quake(3.0, "old")}), {}, TimePoint{});
        QVERIFY(!watch.heard());
        QVERIFY(watch.archived_as_of());
        QVERIFY(watch.fresh().empty());
        QCOMPARE(watch.all().size(), std::size_t{1});

        watch.set_result(result_of({quake(2.0, "small"), quake(6.0, "strong")}));
        QVERIFY(watch.heard());
        QVERIFY(!watch.archived_as_of());
        QCOMPARE(result.count(), 2);
        watch.set_archived(result_of({}), {}, TimePoint{});  // too late: a result came
        QCOMPARE(watch.all().size(), std::size_t{2});

        watch.select_shown(1);
        QCOMPARE(watch.selected()->place, std::string("strong"));
        QCOMPARE(watch.shown_index_of("https://quakes.test/strong"), std::optional<std::size_t>(1));
        watch.set_result(result_of({quake(6.0, "strong")}));
        QVERIFY(!watch.selected_shown());
        QCOMPARE(selection.count(), 2);
        watch.select_shown(5);  // past the end: none
        QVERIFY(!watch.selected_shown());
    }

    // A new order or filter arranges what is shown anew; one that changes nothing tells
    // nothing. A filter may hide an event the result still has.
    void theArrangement() {
        QuakeWatch watch(nullptr, 0ms);
        watch.set_result(result_of({quake(2.0, "small"), quake(6.0, "strong")}));
        QSignalSpy arranged(&watch, &QuakeWatch::arrangement_changed);
        watch.set_order(QuakeOrder::Strongest);
        QCOMPARE(watch.arranged().shown().front(), std::size_t{1});
        watch.set_order(QuakeOrder::Strongest);
        QCOMPARE(arranged.count(), 1);
        watch.set_filter({"small", std::nullopt});
        QCOMPARE(arranged.count(), 2);
        QVERIFY(!watch.shown_index_of("https://quakes.test/strong"));
        QVERIFY(watch.in_result("https://quakes.test/strong"));
    }

    // The survey of a place: the worker's where it made one, else one made here, once.
    void surveysOfPlaces() {
        QuakeWatch watch(nullptr, 0ms);
        QuakeEvent near = quake(5.0, "near");
        near.lat = 38.0;
        near.lon = -122.0;
        QuakeSurvey made;
        made.strongest = 0;
        watch.set_result(result_of({near}), {{{50, 50}, made}});
        QCOMPARE(watch.survey_at({50, 50}).felt_here.size(), std::size_t{0});
        const QuakeSurvey& here = watch.survey_at({38.0, -122.0});
        QCOMPARE(here.felt_here.size(), std::size_t{1});
        QCOMPARE(&watch.survey_at({38.0, -122.0}), &here);
    }
};

QTEST_GUILESS_MAIN(QuakeWatchTest)
#include "quake_watch_test.moc"

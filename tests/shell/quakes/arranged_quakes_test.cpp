// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <algorithm>
#include <numeric>

#include "foundation/quakes/shaking.h"
#include "shell/quakes/arranged_quakes.h"
#include "support/sample_records.h"
#include "views/quake_table_model.h"

using namespace nimbrel;
using nimbrel::testing::sample_quake;

namespace {

// Places in several scripts, newest first, with magnitudes, depths and places to sort by.
std::vector<QuakeEvent> mixed_events() {
    struct Row {
        const char* place;
        std::optional<double> mag;
        std::optional<double> depth;
        double lat;
        double lon;
    };
    const Row rows[] = {
        {"12 km SW of Tōkyō, Japan", 4.5, 30.0, 35.6, 139.6},
        {"ISTANBUL, TÜRKIYE", std::nullopt, 10.0, 41.0, 29.0},
        {"Αθήνα, Ελλάδα", 4.5, std::nullopt, 38.0, 23.7},
        {"Санкт-Петербург", 5.1, 600.0, 59.9, 30.3},
        {"istanbul region, Türkiye", 4.49, 30.0, 40.9, 29.1},
        {"東京都, 日本", 6.0, 30.0, 35.7, 139.7},
    };
    std::vector<QuakeEvent> events;
    int age = 0;
    for (const Row& r : rows) {
        QuakeEvent e = sample_quake(r.mag, r.place, r.depth);
        e.lat = r.lat;
        e.lon = r.lon;
        e.time_utc -= std::chrono::minutes(age++);
        events.push_back(e);
    }
    return events;
}

std::vector<std::size_t> shown_with(QuakeOrder order, QuakeFilter filter = {},
                                    GeoPoint here = {0, 0}) {
    ArrangedQuakes quakes;
    quakes.set_here(here);
    quakes.set_order(order);
    quakes.set_filter(std::move(filter));
    quakes.set_events(mixed_events());
    return quakes.shown();
}

using Indices = std::vector<std::size_t>;

}  // namespace

Q_DECLARE_METATYPE(QuakeOrder)

class ArrangedQuakesTest : public QObject {
    Q_OBJECT

  private slots:
    // Absent values go last; ties keep the feed's order, newest first.
    void orders_data() {
        QTest::addColumn<QuakeOrder>("order");
        QTest::addColumn<Indices>("expected");
        QTest::newRow("newest") << QuakeOrder::Newest << Indices{0, 1, 2, 3, 4, 5};
        QTest::newRow("strongest") << QuakeOrder::Strongest << Indices{5, 3, 0, 2, 4, 1};
        QTest::newRow("deepest") << QuakeOrder::Deepest << Indices{3, 0, 4, 5, 1, 2};
    }

    void orders() {
        QFETCH(QuakeOrder, order);
        QFETCH(Indices, expected);
        QCOMPARE(shown_with(order), expected);
    }

    void nearestFollowsThePlace() {
        // From Athens: Athens, the two near Istanbul (the western first), St Petersburg, Japan.
        QCOMPARE(shown_with(QuakeOrder::Nearest, {}, {37.98, 23.73}), (Indices{2, 1, 4, 3, 5, 0}));
        ArrangedQuakes quakes;
        quakes.set_order(QuakeOrder::Nearest);
        quakes.set_events(mixed_events());
        QVERIFY(quakes.set_here({35.68, 139.69}));  // Tokyo
        QCOMPARE(quakes.shown().front(), std::size_t{5});
        QVERIFY(!quakes.set_here({35.68, 139.69}));
    }

    // By the shaking expected here: the same order a stable sort of every event's intensity
    // gives, the many that read I in the feed's order after the rest, no magnitude last.
    void shakingHereIsTheFullSortsOrder() {
        for (GeoPoint here : {GeoPoint{41.0, 29.0}, GeoPoint{37.98, 23.73}, GeoPoint{-40, -70}}) {
            const std::vector<QuakeEvent> events = mixed_events();
            Indices expected(events.size());
            std::iota(expected.begin(), expected.end(), std::size_t{0});
            std::ranges::stable_sort(expected, [&](std::size_t a, std::size_t b) {
                const auto ia = intensity_at(events[a], here), ib = intensity_at(events[b], here);
                if (!ia || !ib) return ia.has_value() && !ib.has_value();
                return *ia > *ib;
            });
            QCOMPARE(shown_with(QuakeOrder::ShakingHere, {}, here), expected);
        }
        // From Istanbul the event in its region comes first, the one without a magnitude last.
        const Indices from_istanbul = shown_with(QuakeOrder::ShakingHere, {}, {41.0, 29.0});
        QCOMPARE(from_istanbul.front(), std::size_t{4});
        QCOMPARE(from_istanbul.back(), std::size_t{1});
    }

    void filter_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<std::optional<double>>("min_mag");
        QTest::addColumn<Indices>("expected");
        QTest::newRow("empty") << "" << std::optional<double>() << Indices{0, 1, 2, 3, 4, 5};
        QTest::newRow("latin, any case") << "istanbul" << std::optional<double>() << Indices{1, 4};
        QTest::newRow("accented capitals") << "türkiye" << std::optional<double>() << Indices{1, 4};
        QTest::newRow("macron") << "TŌKYŌ" << std::optional<double>() << Indices{0};
        QTest::newRow("greek") << "ΑΘΉΝΑ" << std::optional<double>() << Indices{2};
        QTest::newRow("cyrillic") << "петербург" << std::optional<double>() << Indices{3};
        QTest::newRow("han") << "東京" << std::optional<double>() << Indices{5};
        QTest::newRow("nothing") << "Reykjavík" << std::optional<double>() << Indices{};
        // At the edge: 4.5 is kept, 4.49 is not, and no magnitude is not.
        QTest::newRow("magnitude edge") << "" << std::optional(4.5) << Indices{0, 2, 3, 5};
        QTest::newRow("both") << "türkiye" << std::optional(4.4) << Indices{4};
    }

    void filter() {
        QFETCH(QString, place);
        QFETCH(std::optional<double>, min_mag);
        QFETCH(Indices, expected);
        QCOMPARE(shown_with(QuakeOrder::Newest, {place.toStdString(), min_mag}), expected);
    }

    void filterThenSortAndChangesOnlyWhenTheyChange() {
        ArrangedQuakes quakes;
        quakes.set_events(mixed_events());
        QVERIFY(quakes.set_filter({"", 4.5}));
        QVERIFY(!quakes.set_filter({"", 4.5}));
        QVERIFY(quakes.set_order(QuakeOrder::Strongest));
        QVERIFY(!quakes.set_order(QuakeOrder::Strongest));
        QCOMPARE(quakes.shown(), (Indices{5, 3, 0, 2}));
        // A new result is arranged the same way; the whole result stays whole.
        std::vector<QuakeEvent> next = mixed_events();
        next.push_back(sample_quake(9.0, "Newest of all"));
        quakes.set_events(next);
        QCOMPARE(quakes.shown().front(), std::size_t{6});
        QCOMPARE(quakes.all().size(), std::size_t{7});
    }

    // The table lists the first 500 of what is shown: after the filter and the order.
    void theTableCutComesAfterSortAndFilter() {
        std::vector<QuakeEvent> events;
        for (int i = 0; i < 1200; ++i)
            events.push_back(sample_quake(i % 100 / 10.0, i % 2 == 0 ? "Even" : "Odd"));
        ArrangedQuakes quakes;
        quakes.set_events(events);
        QuakeTableModel model;
        model.set_events(quakes.shown_events());
        QCOMPARE(model.rowCount(), 500);
        QCOMPARE(model.index(499, 1).data().toString(), QString("9.9"));  // the 500th newest

        quakes.set_order(QuakeOrder::Strongest);
        quakes.set_filter({"odd", std::nullopt});
        model.set_events(quakes.shown_events());
        QCOMPARE(quakes.shown().size(), std::size_t{600});
        QCOMPARE(model.rowCount(), 500);
        QCOMPARE(model.index(0, 1).data().toString(), QString("9.9"));
        QCOMPARE(model.index(0, 3).data().toString(), QString("Odd"));
        // The odd ones of magnitudes 9.9 down to 1.7 in steps of 0.2: 42 each.
        QCOMPARE(model.index(499, 1).data().toString(), QString("1.7"));
    }
};

QTEST_GUILESS_MAIN(ArrangedQuakesTest)
#include "arranged_quakes_test.moc"

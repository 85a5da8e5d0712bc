// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include "feeds/air_quality_client.h"
#include "feeds/forecast_client.h"
#include "feeds/http_client.h"
#include "feeds/quake_client.h"
#include "feeds/warnings_client.h"
#include "feeds/weather_client.h"
#include "foundation/text/values.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/widget_lookup.h"
#include "views/logs_tab.h"
#include "views/map_tab.h"
#include "views/overview_tab.h"
#include "views/quakes_tab.h"
#include "views/settings_tab.h"
#include "views/weather_tab.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/eliding_label.h"
#include "widgets/steady_label.h"

using namespace nimbrel;
using nimbrel::testing::AppHarness;

// Every card in view shows something: its body holds pixels of a light text colour. A layout
// that collapses or hides a card's content leaves the body the panel's flat colour. Returns how
// many cards it looked at, or -1 when one is empty.
int expect_cards_filled(const NimbrelApp* app, const QImage& image) {
    const qreal ratio = app->devicePixelRatio();
    int cards = 0;
    for (QFrame* card : app->findChildren<QFrame*>()) {
        if (!card->isVisible() || card->property("styleName") != "Card.TFrame") continue;
        if (card->parentWidget()->property("styleName") == "Card.TFrame") continue;  // inner
        const QList<QFrame*> parts = card->findChildren<QFrame*>(Qt::FindDirectChildrenOnly);
        if (parts.size() < 2) return -1;
        QFrame* body = parts.last();
        // A card that a page scrolls out of sight, whole or in part, is looked at on its own.
        const bool in_sight = body->visibleRegion().boundingRect() == body->rect();
        const QImage own = in_sight ? QImage() : body->grab().toImage();
        const QImage& source = in_sight ? image : own;
        const QRect area = in_sight
                               ? QRect(body->mapTo(app, QPoint(0, 0)) * ratio, body->size() * ratio)
                               : own.rect();
        int light = 0;
        for (int y = area.top(); y <= area.bottom(); y += 2)
            for (int x = area.left(); x <= area.right(); x += 2)
                if (source.pixelColor(x, y).lightness() > 150) ++light;
        if (light < 10) return -1;
        ++cards;
    }
    return cards;
}

// A line that may be cut, with "…" and its whole text on hover: it is not clipped unseen.
bool cuts_with_a_tip(const QLabel* label) {
    return qobject_cast<const ElidingLabel*>(label) != nullptr &&
           qobject_cast<const SteadyLabel*>(label) == nullptr;
}

class LayoutTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { http_global_init(); }

    void headerAndNotebook() {
        AppHarness h;
        NimbrelApp* app = h.start();
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app));

        QCOMPARE(app->nb()->count(), 6);
        const QStringList captions = {"Overview", "Weather", "Earthquakes",
                                      "Map",      "Logs",    "Settings"};
        const QWidget* pages[] = {app->tab_overview(), app->tab_weather(), app->tab_quakes(),
                                  app->tab_map(),      app->tab_logs(),    app->tab_settings()};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(app->nb()->tabText(i), captions[i]);
            QCOMPARE(app->nb()->widget(i), pages[i]);
        }
        QCOMPARE(app->nb()->currentIndex(), 0);
        QVERIFY(app->nb()->tabBar()->tabRect(0).left() < app->nb()->tabBar()->tabRect(1).left());

        // Read from the right: Refresh All, Export Log, Clear Log.
        QPushButton* right_to_left[] = {app->btn_fetch_all(), app->btn_export_log(),
                                        app->btn_clear_log()};
        const char* texts[] = {"Refresh All", "Export Log", "Clear Log"};
        const char* styles[] = {"Accent.TButton", "TButton", "Danger.TButton"};
        int previous_left = app->width();
        for (int i = 0; i < 3; ++i) {
            QPushButton* b = right_to_left[i];
            QCOMPARE(b->text(), QString(texts[i]));
            QCOMPARE(b->property("styleName").toString(), QString(styles[i]));
            const QRect r(b->mapTo(app, QPoint(0, 0)), b->size());
            QVERIFY(r.right() < previous_left);
            QVERIFY(previous_left - r.right() >= 8);
            previous_left = r.left();
            QVERIFY(b->isEnabled());
        }
        const QRect rightmost(app->btn_fetch_all()->mapTo(app, QPoint(0, 0)),
                              app->btn_fetch_all()->size());
        QCOMPARE(app->width() - 1 - rightmost.right(), 14);
        QVERIFY(app->status_line()->text().startsWith("EOC STATUS: "));
        QCOMPARE(app->status_line()->property("styleName").toString(), QString("Muted.TLabel"));
        QVERIFY(app->status_line()->font().bold());

        for (const char* name :
             {"status_line", "btn_fetch_all", "btn_export_log", "btn_clear_log", "nb",
              "tab_overview", "tab_weather", "tab_quakes", "tab_logs", "tab_settings", "log_text"})
            QVERIFY2(app->findChild<QWidget*>(name) != nullptr, name);
    }

    // The window opens within the screen's room and shrinks to fit it, at 1220x760 on a desktop
    // and smaller on a laptop at 200 % (a run of its own); Refresh All is within it either way.
    void theWindowFitsItsScreen() {
        AppHarness h;
        NimbrelApp* app = h.start();
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app));
        const QSize room = app->screen()->availableGeometry().size();
        QVERIFY2(app->width() <= room.width() && app->height() <= room.height(),
                 qPrintable(QString("%1x%2 in %3x%4")
                                .arg(app->width())
                                .arg(app->height())
                                .arg(room.width())
                                .arg(room.height())));
        QVERIFY(app->minimumWidth() <= room.width() && app->minimumHeight() <= room.height());
        if (room.width() >= 1300 && room.height() >= 840) {
            QCOMPARE(app->size(), QSize(1220, 760));
            QCOMPARE(app->minimumSize(), QSize(1040, 680));
        }
        const QRect refresh(app->btn_fetch_all()->mapTo(app, QPoint(0, 0)),
                            app->btn_fetch_all()->size());
        QVERIFY(app->rect().contains(refresh));
    }

    // The lines laid out by a sample text paint their own ground, the colour of the card or
    // frame they sit on: beside the text (its end, which the text does not reach) the line
    // looks as what lies just above it.
    void steadyLinesPaintTheGroundTheySitOn() {
        AppHarness h;
        NimbrelApp* app = h.start();
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app));
        QVERIFY(h.settle());
        app->nb()->setCurrentWidget(app->tab_quakes());
        for (const char* name : {"status_line", "quake_showing"}) {
            auto* line = nimbrel::testing::child<QLabel>(app, name);
            QTRY_VERIFY(line->isVisible());
            line->repaint();
            const QPoint at = line->mapTo(app, QPoint(0, 0));
            const QImage seen = app->screen()
                                    ->grabWindow(app->winId(), at.x(), at.y() - 1, line->width(),
                                                 line->height() + 1)
                                    .toImage();
            const int end = seen.width() - 2;
            QVERIFY2(line->fontMetrics().horizontalAdvance(line->text()) < end, name);
            QCOMPARE(seen.pixelColor(end, seen.height() / 2), seen.pixelColor(end, 0));
        }
    }

    // Data is shown as given, and screen readers find every field by its caption.
    void labelsArePlainAndFieldsAreNamed() {
        AppHarness h;
        NimbrelApp* app = h.start();
        for (QLabel* label : app->findChildren<QLabel*>())
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->text()));
        QList<QWidget*> fields;
        // A drop-down list's own list is a part of it, named by it.
        const auto in_list = [](const QWidget* w) {
            for (; w != nullptr; w = w->parentWidget())
                if (qobject_cast<const QComboBox*>(w)) return true;
            return false;
        };
        // A page that scrolls is no field: it holds them.
        for (auto* view : app->findChildren<QAbstractScrollArea*>())
            if (!qobject_cast<QHeaderView*>(view) && !in_list(view) &&
                view->objectName() != PAGE_SCROLL_NAME)
                fields << view;
        for (auto* spin : app->findChildren<QAbstractSpinBox*>()) fields << spin;
        for (auto* edit : app->findChildren<QLineEdit*>())
            if (!qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) fields << edit;
        for (auto* list : app->findChildren<QComboBox*>()) fields << list;
        // Text views, table and lists, step fields, entries, drop-down lists; the places' list,
        // card and the choosers of the Weather and Earthquakes tabs; the four units; the
        // archive's two days on the Earthquakes tab and how long it keeps on the Settings tab;
        // the place to add's three; the alert server's address; the quiet hours' two times;
        // the mute's kind, its place and the list of mutes; ntfy's server, topic and token and
        // the hook's address and secret.
        QCOMPARE(fields.size(), 6 + 7 + 4 + 5 + 4 + 4 + 3 + 3 + 1 + 2 + 3 + 5);
        for (QWidget* field : fields)
            QVERIFY2(!field->accessibleName().isEmpty(), qPrintable(field->objectName()));
    }

    // Whatever the scale: every caption fits its button and tab, and every card title its row.
    void captionsAreNotClipped() {
        AppHarness h;
        NimbrelApp* app = h.start();
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app));
        for (int i = 0; i < app->nb()->count(); ++i) {
            app->nb()->setCurrentIndex(i);
            QCoreApplication::sendPostedEvents();
            for (QPushButton* button : app->findChildren<QPushButton*>()) {
                if (!button->isVisible()) continue;
                QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
            }
            for (QLabel* label : app->findChildren<QLabel*>()) {
                if (!label->isVisible() || label->text().isEmpty() || cuts_with_a_tip(label))
                    continue;
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            }
        }
        const QTabBar* tabs = app->nb()->tabBar();
        for (int i = 0; i < tabs->count(); ++i)
            QVERIFY(tabs->tabRect(i).width() >=
                    tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)));
    }

    void notebookTakesTheExtraSpace() {
        AppHarness h;
        NimbrelApp* app = h.start();
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app));
        const QSize nb_before = app->nb()->size();
        const int header_before = app->status_line()->parentWidget()->parentWidget()->height();
        const int button_gap = app->width() - app->btn_fetch_all()->mapTo(app, QPoint(0, 0)).x();
        app->resize(1500, 1000);
        QTRY_COMPARE(app->size(), QSize(1500, 1000));
        QCOMPARE(app->nb()->size(), nb_before + QSize(280, 240));
        QCOMPARE(app->status_line()->parentWidget()->parentWidget()->height(), header_before);
        QCOMPARE(app->width() - app->btn_fetch_all()->mapTo(app, QPoint(0, 0)).x(), button_gap);
        QCOMPARE(app->status_line()->mapTo(app, QPoint(0, 0)).x(), 14);
    }

    void cardHasTitleRowAndGrowingBody() {
        AppHarness h;
        QVERIFY(h.start());  // the window brings the look
        QWidget host;
        auto* host_layout = new QVBoxLayout(&host);
        host_layout->setContentsMargins(0, 0, 0, 0);
        auto [card, body] = make_card(&host, "Situation Summary");
        host_layout->addWidget(card);
        QCOMPARE(card->parentWidget(), &host);
        QCOMPARE(card->property("styleName").toString(), QString("Card.TFrame"));
        QCOMPARE(body->property("styleName").toString(), QString("Card.TFrame"));
        QCOMPARE(body->parentWidget(), card);
        auto* title = card->findChild<QLabel*>();
        QVERIFY(title != nullptr);
        QCOMPARE(title->text(), QString("Situation Summary"));
        QCOMPARE(title->property("styleName").toString(), QString("Card.TLabel"));
        title->ensurePolished();
        QCOMPARE(title->font().pointSize(), 12);
        QVERIFY(title->font().bold());

        host.resize(400, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QWidget* title_row = title->parentWidget();
        QCOMPARE(body->x(), 14);
        QCOMPARE(title_row->y(), 12);
        QCOMPARE(body->y(), title_row->y() + title_row->height() + 8);
        QCOMPARE(body->height(), 300 - 12 - body->y());
        host.resize(400, 500);
        QTRY_COMPARE(card->height(), 500);
        QCOMPARE(title_row->height(), title_row->sizeHint().height());
        QCOMPARE(body->height(), 500 - 12 - body->y());
    }

    // Half past midnight on the London forecast's second day (its front ahead), with an answer
    // of each service applied: the window as it stands in use. Null if they did not all arrive.
    static NimbrelApp* start_with_everything(AppHarness& h) {
        const TimePoint now =
            TimePoint(std::chrono::sys_days(std::chrono::year(2026) / std::chrono::December / 17)) +
            std::chrono::minutes(30);
        h.env.clock = [now] { return now; };
        NimbrelApp* app = h.start();
        app->show();
        if (!QTest::qWaitForWindowExposed(app) || !h.settle()) return nullptr;
        const Json answer = parse_json(testing::fixture("open_meteo_current_london.json"));
        if (!h.deliver({weather_from_answer(answer, "London", 51.5072, -0.1276, utc_now())}) ||
            !h.deliver({quakes_from_feed(parse_json(testing::fixture("usgs_all_day.geojson")))}))
            return nullptr;
        const double lat = app->core().settings().values().lat;
        const double lon = app->core().settings().values().lon;
        app->core().feeds().queue()->put({ForecastResult{
            lat,
            lon,
            forecast_from_answer(parse_json(testing::fixture("open_meteo_forecast_london.json")),
                                 lat, lon, now),
            {}}});
        // The warnings and the air at the place watched, as its services give them.
        app->core().feeds().queue()->put({WarningsResult{
            lat,
            lon,
            Coverage::Covered,
            warnings_from_answer(parse_json(testing::fixture("nws_alerts_sf.json"))),
            {},
            now}});
        app->core().feeds().queue()->put({AirResult{
            lat,
            lon,
            air_quality_from_answer(parse_json(testing::fixture("open_meteo_air_quality_sf.json")),
                                    lat, lon, now),
            {}}});
        const bool arrived = QTest::qWaitFor(
            [app] {
                return app->core().weather().forecast() && app->core().weather().warnings() &&
                       app->core().weather().air();
            },
            3000);
        // Everything kept, so that the archive's size on the Settings tab stands while the tabs
        // are measured.
        app->core().archive().wait_idle();
        QCoreApplication::sendPostedEvents();
        return arrived ? app : nullptr;
    }

    // At the default and the smallest size, with every card filled: no card is squeezed below
    // the height its contents need (a page scrolls instead), no two overlap, and every label
    // shows its whole text (a wrapping one the height of all its lines).
    void cardsStayReadableAtBothSizes() {
        AppHarness h;
        NimbrelApp* app = start_with_everything(h);
        QVERIFY(app);
        for (const QSize size : {QSize(1220, 760), app->minimumSize()}) {
            app->resize(size);
            QTRY_COMPARE(app->size(), size);
            for (int i = 0; i < app->nb()->count(); ++i) {
                app->nb()->setCurrentIndex(i);
                QCoreApplication::sendPostedEvents();
                const QString where = app->nb()->tabText(i) +
                                      QString(" at %1x%2").arg(size.width()).arg(size.height());
                QList<QFrame*> cards;
                for (QFrame* card : app->nb()->currentWidget()->findChildren<QFrame*>())
                    if (card->isVisible() && card->property("styleName") == "Card.TFrame" &&
                        card->parentWidget()->property("styleName") != "Card.TFrame")
                        cards << card;
                // Cards may sit in frames of their own: compared where they are on the page.
                QWidget* page = app->nb()->currentWidget();
                const auto on_page = [page](const QWidget* w) {
                    return QRect(w->mapTo(page, QPoint(0, 0)), w->size());
                };
                for (QFrame* card : cards) {
                    const QString title = where + ": " + card_title(card)->text();
                    QVERIFY2(card->height() >= card->minimumSizeHint().height(), qPrintable(title));
                    for (QFrame* other : cards)
                        QVERIFY2(other == card || !on_page(card).intersects(on_page(other)),
                                 qPrintable(title));
                    for (QLabel* label : card->findChildren<QLabel*>()) {
                        if (!label->isVisible() || label->text().isEmpty() ||
                            cuts_with_a_tip(label))
                            continue;
                        if (label->wordWrap())
                            QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                                     qPrintable(title + ": " + label->text()));
                        else
                            QVERIFY2(label->width() >= label->sizeHint().width(),
                                     qPrintable(title + ": " + label->text()));
                    }
                }
            }
        }
    }

    // Renders each tab offscreen into the build folder, one PNG per tab, to look at: the
    // window as it stands with the real answers of every service applied.
    void picturesOfEveryTab() {
        AppHarness h;
        NimbrelApp* app = start_with_everything(h);
        QVERIFY(app);
        auto* tree = testing::child<QTableView>(app, "quake_tree");
        tree->selectionModel()->select(tree->model()->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        const QDir dir(QString(NIMBREL_PICTURES_DIR));
        QVERIFY(dir.mkpath("."));
        int all_cards = 0;
        for (int i = 0; i < app->nb()->count(); ++i) {
            app->nb()->setCurrentIndex(i);
            QCoreApplication::sendPostedEvents();  // pending relayouts, as a running loop would
            const QImage image = app->grab().toImage();
            QCOMPARE(image.size(), QSize(1220, 760) * app->devicePixelRatio());
            // At 200 % (QT_SCALE_FACTOR=2) the same pictures come at twice the pixels.
            const QString scale = app->devicePixelRatio() == 1
                                      ? QString()
                                      : QString("@%1x").arg(app->devicePixelRatio());
            const QString file = dir.filePath(
                QString("tab-%1-%2%3.png").arg(i + 1).arg(app->nb()->tabText(i).toLower(), scale));
            QVERIFY(image.save(file));
            const int cards = expect_cards_filled(app, image);
            QVERIFY2(cards >= 0, qPrintable(app->nb()->tabText(i)));
            all_cards += cards;
        }
        // Overview 3, Weather 8, Earthquakes 2, Map 1, Settings 9; the Logs tab has none (nor
        // does the Overview show its Places card while no place is added).
        QCOMPARE(all_cards, 23);
        // The Weather tab scrolled down to the warnings and the air.
        app->nb()->setCurrentWidget(app->tab_weather());
        auto* page = testing::child<QScrollArea>(app->tab_weather(), PAGE_SCROLL_NAME);
        page->ensureWidgetVisible(testing::child<QWidget>(app, "air_panel"));
        QCoreApplication::sendPostedEvents();
        const QString scale =
            app->devicePixelRatio() == 1 ? QString() : QString("@%1x").arg(app->devicePixelRatio());
        QVERIFY(app->grab().toImage().save(
            dir.filePath(QString("tab-2-weather-warnings%1.png").arg(scale))));
    }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The keys a desktop user's hands expect, pressed as a user presses them, and the About box.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "feeds/http_client.h"
#include "foundation/program_version.h"
#include "shell/desktop/tray.h"
#include "support/app_harness.h"
#include "support/sample_records.h"
#include "support/widget_lookup.h"
#include "views/quakes_tab.h"
#include "views/settings_tab.h"

using namespace nimbrel;
using nimbrel::testing::AppHarness;
using nimbrel::testing::child;
using nimbrel::testing::click;
using nimbrel::testing::sample_quake;

// Drives the whole window with simulated key presses and clicks, and reads the outcome from
// widgets, the model's row count and the log. Each test except the set-up builds its own
// AppHarness and gets the window from open(), which returns null if the window never became active
// or the start-up fetches did not settle, so each caller checks the pointer before using it.
// Nothing carries over from one test to the next, but the steps inside a test build on each other:
// the tab, focus and filter text left by one step are where the next begins.
class KeysTest : public QObject {
    Q_OBJECT

    // A shown, active window with the start-up fetches settled.
    NimbrelApp* open(AppHarness& h) {
        NimbrelApp* app = h.start();
        app->show();
        app->activateWindow();
        // The window has to be active before keys are sent, since Qt matches shortcuts and gives
        // keyboard focus in the active window. Settling first keeps late start-up fetches out of
        // the counts a test takes afterwards.
        if (!QTest::qWaitForWindowActive(app) || !h.settle()) return nullptr;
        return app;
    }

    static int rows(const NimbrelApp* app) {
        // Counts the rows of the model the view shows, so a filter's effect is read without
        // looking at pixels.
        return child<QTableView>(app, "quake_tree")->model()->rowCount();
    }

  private slots:
    void initTestCase() { http_global_init(); }

    // A screen reader announces a list by its value and the caption that labels it: every list
    // of the window has one, and the tab bar a name.
    void everyListHasACaptionForScreenReaders() {
        AppHarness h;
        NimbrelApp* app = open(h);
        QVERIFY(app);
        const QList<QComboBox*> lists = app->findChildren<QComboBox*>();
        // Without a lower bound the loop below would pass with no list found at all.
        QVERIFY(lists.size() >= 10);
        for (QComboBox* list : lists) {
            QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(list);
            QVERIFY(shown != nullptr);
            const auto captions = shown->relations(QAccessible::Label);
            QVERIFY2(!captions.isEmpty(), qPrintable(list->objectName()));
            // Each relation is a pair of an interface and its relation flags; the first half is
            // the caption, whose own name must hold text.
            QVERIFY2(!captions.front().first->text(QAccessible::Name).isEmpty(),
                     qPrintable(list->objectName()));
        }
        QCOMPARE(child<QTabWidget>(app, "nb")->tabBar()->accessibleName(), QString("Sections"));
    }

    void f5RefreshesBothFeeds() {
        AppHarness h;
        NimbrelApp* app = open(h);
        QVERIFY(app);
        // The start-up fetches are already in the log, so the key's effect is measured as one more
        // than these counts.
        const int weather = h.count_logged("FETCH weather");
        const int quakes = h.count_logged("FETCH quakes");
        QTest::keyClick(app, Qt::Key_F5);
        QTRY_COMPARE(h.count_logged("FETCH weather"), weather + 1);
        QTRY_COMPARE(h.count_logged("FETCH quakes"), quakes + 1);
        QVERIFY(app->btn_fetch_all()->toolTip().endsWith("(F5)"));
    }

    void altAndANumberChooseATab() {
        AppHarness h;
        NimbrelApp* app = open(h);
        QVERIFY(app);
        QTabWidget* nb = app->nb();
        QCOMPARE(nb->count(), 6);
        // Going from the last tab down makes every press a real change, as the window opens on tab
        // 0. It also ends on tab 0, which the Ctrl+Tab steps below rely on: they expect 1, then 0
        // again.
        for (int i = nb->count() - 1; i >= 0; --i) {
            QTest::keyClick(app, static_cast<Qt::Key>(Qt::Key_1 + i), Qt::AltModifier);
            QCOMPARE(nb->currentIndex(), i);
            // For i = 0 this expects "Overview (Alt+1)": the index counts from 0, the key from 1.
            QCOMPARE(nb->tabToolTip(i), QString("%1 (Alt+%2)").arg(nb->tabText(i)).arg(i + 1));
        }
        // Qt's own keys for the next and the previous tab, wherever in the tab the focus is.
        QTest::keyClick(nb->currentWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(nb->currentIndex(), 1);
        // Qt reports Shift+Tab as Key_Backtab, so the previous-tab shortcut is sent with that key.
        QTest::keyClick(nb->currentWidget(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(nb->currentIndex(), 0);
    }

    void ctrlFFindsAPlaceAndEscapeClearsTheFilter() {
        AppHarness h;
        NimbrelApp* app = open(h);
        QVERIFY(app);
        // The two records differ in both place and magnitude, so either filter alone leaves
        // exactly one row.
        QVERIFY(h.deliver({std::vector<QuakeEvent>{sample_quake(4.5, "First place"),
                                                   sample_quake(3.0, "Second place")}}));
        // Starting on another tab shows that Ctrl+F itself brings the Earthquakes tab forward.
        QCOMPARE(app->nb()->currentWidget(), app->nb()->widget(0));

        QTest::keyClick(app, Qt::Key_F, Qt::ControlModifier);
        auto* place = child<QLineEdit>(app, "quake_filter_place");
        QCOMPARE(app->nb()->currentWidget(), static_cast<QWidget*>(app->tab_quakes()));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(place));
        QVERIFY(place->toolTip().contains("Ctrl+F"));
        // Lower case on purpose: "first" must still match "First place".
        QTest::keyClicks(place, "first");
        QCOMPARE(rows(app), 1);
        QTest::keyClick(place, Qt::Key_Escape);
        QCOMPARE(place->text(), QString());
        QCOMPARE(rows(app), 2);
        // Pressed again, Ctrl+F selects what the field holds, to type over.
        QTest::keyClicks(place, "second");
        QTest::keyClick(app, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(place->selectedText(), QString("second"));

        // The place filter must be empty here: "second" would keep only the 3.0 quake, which the
        // magnitude filter of 4 then removes, leaving 0 rows instead of 1.
        place->clear();
        // The magnitude field is a compound widget: clicks and keys go to the line edit inside it,
        // while focus is expected on the outer widget.
        auto* mag = child<QWidget>(app, "quake_filter_mag")->findChild<QLineEdit*>();
        QTest::mouseClick(mag, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>(app, "quake_filter_mag"));
        nimbrel::testing::type_into(app, "quake_filter_mag", "4");
        QTest::keyClick(mag, Qt::Key_Return);
        // 4.5 passes the minimum of 4 and 3.0 does not.
        QCOMPARE(rows(app), 1);
        QTest::keyClick(mag, Qt::Key_Escape);
        QCOMPARE(nimbrel::testing::field_text(app, "quake_filter_mag"), QString());
        QCOMPARE(rows(app), 2);
        QVERIFY(child<QWidget>(app, "quake_filter_mag")->toolTip().contains("Escape"));
    }

    void aboutFromTheSettingsTabAndTheTray() {
        AppHarness h;
        QStringList opened;
        // Set before open() starts the application; it records the target instead of launching a
        // browser.
        h.env.open_on_desktop = [&opened](const QString& target) {
            opened << target;
            return QString();
        };
        NimbrelApp* app = open(h);
        QVERIFY(app);
        app->nb()->setCurrentWidget(app->tab_settings());
        click(app, "btn_about");
        auto* box = child<QWidget>(app, "about_box");
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(child<QLabel>(box, "about_title")->text(), QString("Nimbrel ") + APP_VERSION);
        auto* text = child<QLabel>(box, "about_text");
        for (const char* part :
             {"GNU General Public License", "version 3", "no warranty", "Open-Meteo", "CC BY 4.0",
              "U.S. Geological Survey", "Natural Earth", "National Weather Service",
              "https://alerts.kde.org", "its issuer's", PROJECT_URL})
            QVERIFY2(text->accessibleName().contains(part), part);
        // The phrases above are looked for in the accessible name, the link's markup in the
        // label's rich text.
        QVERIFY(text->text().contains("href=\"https://www.gnu.org/licenses/gpl-3.0.html\""));
        // A link goes to the desktop's browser.
        emit text->linkActivated("https://www.gnu.org/licenses/gpl-3.0.html");
        QCOMPARE(opened, QStringList{"https://www.gnu.org/licenses/gpl-3.0.html"});

        // Asked again: the same box, not a second one.
        click(app, "btn_about");
        QCOMPARE(app->findChildren<QWidget*>("about_box").size(), 1);
        click(box, "btn_about_close");
        // The closed box has to be gone from the window's children, or the lookup after the tray's
        // action could find the old one.
        QTRY_VERIFY(app->findChildren<QWidget*>("about_box").isEmpty());

        // From the tray's menu, whether or not a tray shows it.
        child<QAction>(app->tray()->menu(), "tray_about")->trigger();
        QTRY_VERIFY(child<QWidget>(app, "about_box")->isVisible());
    }
};

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(KeysTest)
#include "keys_test.moc"

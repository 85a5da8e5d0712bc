// SPDX-License-Identifier: GPL-3.0-or-later
// The Logs tab on its own, without the window: what it shows of a log file it is handed, the
// lines added after, and a log too long to hold in the view at once.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "support/widget_lookup.h"
#include "views/log_pager.h"
#include "views/logs_tab.h"

using namespace nimbrel;
using nimbrel::testing::child;

class LogsTabTest : public QObject {
    Q_OBJECT

  private slots:
    void showsTheFileAndTheLinesAfter() {
        testing::TempDir dir;
        testing::write_bytes(dir / "nimbrel.log", "[a] INFO: one\r\n[b] INFO: two\n");
        LogsTab tab;
        tab.load_file(dir / "nimbrel.log");
        QCOMPARE(tab.text(), std::string("[a] INFO: one\n[b] INFO: two\n"));
        tab.append_line("[c] ALERT: three\n");
        QCOMPARE(tab.text(), std::string("[a] INFO: one\n[b] INFO: two\n[c] ALERT: three\n"));
        tab.clear();
        QCOMPARE(tab.text(), std::string());

        LogsTab missing;
        missing.load_file(dir / "absent.log");
        QCOMPARE(missing.text(), std::string());
    }

    // Many small blocks: the view holds those near the screen, the scroll bar spans the whole
    // log, and the whole text is still there to export.
    void aLongLogInBlocks() {
        testing::TempDir dir;
        std::string log;
        for (int i = 0; i < 3000; ++i) log += "[t] INFO: line " + std::to_string(i) + "\n";
        testing::write_bytes(dir / "nimbrel.log", log);
        LogsTab tab(nullptr, 1024);
        tab.resize(800, 400);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.load_file(dir / "nimbrel.log");
        QTRY_VERIFY_WITH_TIMEOUT(!tab.pager()->loading(), 5000);
        QVERIFY(tab.pager()->blocks() > 50);
        QVERIFY(tab.pager()->blocks_in_view() < 20);
        QCOMPARE(tab.text(), log);
        // It opens at its end, where the newest lines are.
        QVERIFY(tab.pager()->at_end());
        auto* view = child<QPlainTextEdit>(&tab, "log_text");
        QVERIFY(view->toPlainText().endsWith("line 2999\n"));
    }
};

QTEST_MAIN(LogsTabTest)
#include "logs_tab_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The Logs tab over a log of many small blocks, as a user meets it: the view holds only the
// blocks near the screen, and every behaviour must look as if it held the whole log.
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include "feeds/http_client.h"
#include "foundation/files/file_io.h"
#include "foundation/log/log_text.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/widget_lookup.h"
#include "views/log_pager.h"
#include "views/logs_tab.h"
#include "views/overview_tab.h"

using namespace nimbrel;
using nimbrel::testing::AppHarness;
using nimbrel::testing::ExpectQuestion;
using nimbrel::testing::ExpectSave;

namespace {

// About a dozen lines: the screen spans a few blocks.
constexpr std::size_t SMALL_BLOCK = 600;

// Numbered lines with every line end, bytes that are not UTF-8 and characters of several bytes,
// so that block edges fall on all of them.
std::string old_log(int lines) {
    std::string bytes;
    const char* ends[] = {"\n", "\r\n", "\r"};
    for (int i = 0; i < lines; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%04d", i);
        bytes += std::string("[2026-01-01 00:00:00 UTC] OK line ") + number +
                 (i % 5 == 0 ? " bad\xff\xc3 byte" : "") + (i % 7 == 0 ? " \xe2\x82\xac" : "") +
                 ends[i % 3];
    }
    return bytes;
}

QPlainTextEdit* log_view(const NimbrelApp* app) {
    return testing::child<QPlainTextEdit>(app, "log_text");
}

QScrollBar* log_scroll(const NimbrelApp* app) {
    return testing::child<QScrollBar>(app, "log_scroll");
}

LogPager* pager(const NimbrelApp* app) {
    return app->tab_logs()->pager();
}

// The lines on screen, top to bottom.
QStringList screen_lines(QPlainTextEdit* view) {
    const int top = view->cursorForPosition(QPoint(1, 1)).position();
    const QPoint bottom_right(view->viewport()->width() - 1, view->viewport()->height() - 1);
    QTextCursor range = view->cursorForPosition(bottom_right);
    range.movePosition(QTextCursor::EndOfLine);
    range.setPosition(top, QTextCursor::KeepAnchor);
    QString text = range.selectedText();
    text.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
    return text.split('\n');
}

// A key as the user presses it, and what the view does once the key is handled.
void press(QPlainTextEdit* view, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(view, key, modifiers);
    QCoreApplication::processEvents();
}

// Clicks Export Log; the export is written once the whole log is read.
void click_export(AppHarness& h, NimbrelApp* app) {
    const QString target = QString::fromStdString((h.dir() / "export.log").string());
    h.dialogs->expect(ExpectSave{"Export Log", target});
    QTest::mouseClick(app->btn_export_log(), Qt::LeftButton);
}

QString read_export(AppHarness& h, int exports_before) {
    if (!QTest::qWaitFor([&] { return h.count_logged("EXPORT log") > exports_before; }, 5000))
        return "<not written>";
    return QString::fromStdString(read_file(h.dir() / "export.log").value_or("<missing>"));
}

QString exported(AppHarness& h, NimbrelApp* app) {
    const int before = h.count_logged("EXPORT log");
    click_export(h, app);
    return read_export(h, before);
}

// This run's lines as the log file has them, after the old bytes.
QString run_lines(const AppHarness& h, std::size_t old_bytes) {
    return QString::fromStdString(read_file(h.env.log_path()).value().substr(old_bytes));
}

}  // namespace

class LogBlocksTest : public QObject {
    Q_OBJECT

  private:
    // With a gate, the file's earlier part is not read until the test opens it.
    std::unique_ptr<AppHarness> start(const std::string& bytes,
                                      std::shared_ptr<ReadGate> gate = nullptr) {
        auto h = std::make_unique<AppHarness>();
        h->env.log_block_bytes = SMALL_BLOCK;
        h->env.log_read_gate = std::move(gate);
        testing::write_bytes(h->env.log_path(), bytes);
        NimbrelApp* app = h->start();
        app->nb()->setCurrentWidget(app->tab_logs());
        app->show();
        if (!QTest::qWaitForWindowExposed(app)) return nullptr;
        // A line logged takes the view to the log's end: the start-up fetches' failures are
        // logged before a test moves about, not in its midst.
        if (!h->settle()) return nullptr;
        return h;
    }

  private:
    // A run of this program's lines alone, far longer than the view holds: in many blocks, the
    // newest few in view with `newest` on screen, the export whole, the first line at the top.
    void shows_a_long_run(AppHarness& h, const QString& newest) {
        NimbrelApp* app = h.app();
        QVERIFY(pager(app)->blocks() > 100);
        QVERIFY(pager(app)->blocks_in_view() < 20);
        QVERIFY(pager(app)->at_end());
        QVERIFY(screen_lines(log_view(app)).join('\n').contains(newest));
        QCOMPARE(exported(h, app), run_lines(h, 0) + "\n");
        log_scroll(app)->triggerAction(QAbstractSlider::SliderToMinimum);
        QVERIFY(screen_lines(log_view(app)).first().endsWith("BOOT Nimbrel v1.0.0"));
    }

  private slots:
    void initTestCase() { http_global_init(); }

    void opensAtItsEndAndScrollsToItsFirstLine() {
        const std::string bytes = old_log(400);
        auto h = start(bytes);
        QVERIFY(h);
        NimbrelApp* app = h->app();
        QPlainTextEdit* view = log_view(app);
        // The first frame: this run's lines, the newest among them, on screen.
        const QString newest = view->toPlainText().section('\n', -2, -2);
        QVERIFY(newest.contains("] "));
        QVERIFY(screen_lines(view).contains(newest));
        QVERIFY(screen_lines(view).join('\n').contains("BOOT Nimbrel"));
        QTRY_VERIFY(!pager(app)->loading());
        QVERIFY(pager(app)->blocks() > 25);
        QVERIFY(pager(app)->blocks_in_view() < 20);
        QVERIFY(!view->toPlainText().contains("OK line 0000"));
        QScrollBar* bar = log_scroll(app);
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(bar->maximum() + bar->pageStep() >= 400);
        // Its page is the screen's lines, also once the window changes size.
        QCOMPARE(bar->pageStep(), view->verticalScrollBar()->pageStep());
        const int page = bar->pageStep();
        app->resize(app->width(), app->height() + 200);
        QTRY_VERIFY(bar->pageStep() > page);
        QCOMPARE(bar->pageStep(), view->verticalScrollBar()->pageStep());
        QCOMPARE(bar->value(), bar->maximum());

        // The scroll bar's top is the log's first line, on top of the screen.
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(screen_lines(view).first(),
                 QString::fromUtf8("[2026-01-01 00:00:00 UTC] OK line 0000 bad byte \xe2\x82\xac"));
        QVERIFY(view->toPlainText().startsWith("[2026-01-01 00:00:00 UTC] OK line 0000"));

        // Page by page to the end: the view always holds one piece of the whole text, the top
        // line only moves down, and the bar follows.
        const QString whole =
            QString::fromStdString(normalize_log_text(bytes)) + run_lines(*h, bytes.size());
        QString top = screen_lines(view).first();
        int last_value = 0;
        for (int step = 0; step < 200 && bar->value() < bar->maximum(); ++step) {
            press(view, Qt::Key_PageDown);
            QVERIFY(whole.contains(view->toPlainText()));
            QVERIFY(pager(app)->blocks_in_view() < 20);
            QVERIFY(screen_lines(view).first() >= top);  // time stamps, then zero-padded numbers
            top = screen_lines(view).first();
            QVERIFY(bar->value() >= last_value);
            last_value = bar->value();
        }
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(whole.endsWith(view->toPlainText()));

        // And back up with the keys, to the first line again.
        for (int step = 0; step < 200 && bar->value() > 0; ++step) {
            press(view, Qt::Key_PageUp);
            QVERIFY(whole.contains(view->toPlainText()));
        }
        QCOMPARE(bar->value(), 0);
        QVERIFY(screen_lines(view).first().contains("OK line 0000"));
    }

    void jumpsAnywhereWithTheScrollBar() {
        const std::string bytes = old_log(400);
        auto h = start(bytes);
        QVERIFY(h);
        NimbrelApp* app = h->app();
        QTRY_VERIFY(!pager(app)->loading());
        QScrollBar* bar = log_scroll(app);
        for (const int line : {200, 17, 333, 0, 120}) {
            bar->setSliderPosition(line);  // as a drag of the handle does
            const QString first = screen_lines(log_view(app)).first();
            QVERIFY2(first.contains(QString("OK line %1").arg(line, 4, 10, QChar('0'))),
                     qPrintable(QString("%1: %2").arg(line).arg(first)));
            QCOMPARE(bar->value(), line);
        }
        bar->setSliderPosition(bar->maximum());
        QVERIFY(pager(app)->at_end());
        QVERIFY(screen_lines(log_view(app)).contains(h->log_lines().last()));
    }

    void documentStartAndEndKeysReachTheWholeLogsEnds() {
        const std::string bytes = old_log(400);
        auto h = start(bytes);
        QVERIFY(h);
        NimbrelApp* app = h->app();
        QTRY_VERIFY(!pager(app)->loading());
        QPlainTextEdit* view = log_view(app);
        press(view, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(log_scroll(app)->value(), 0);
        QVERIFY(screen_lines(view).first().contains("OK line 0000"));
        QCOMPARE(view->textCursor().position(), 0);
        press(view, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(pager(app)->at_end());
        QCOMPARE(view->textCursor().position(), view->document()->characterCount() - 1);
        QCOMPARE(log_scroll(app)->value(), log_scroll(app)->maximum());
    }

    void exportHoldsEveryLineAndAnEditFarUp() {
        const std::string bytes = old_log(300);
        auto gate = std::make_shared<ReadGate>();
        auto h = start(bytes, gate);
        QVERIFY(h);
        NimbrelApp* app = h->app();
        QPlainTextEdit* view = log_view(app);
        const QString clean = QString::fromStdString(normalize_log_text(bytes));
        // Before the earlier blocks are even read: the export waits for them, and the window
        // goes on meanwhile, with a busy cursor.
        QVERIFY(pager(app)->loading());
        const int exports = h->count_logged("EXPORT log");
        click_export(*h, app);
        QVERIFY(!std::filesystem::exists(h->dir() / "export.log"));
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        app->log("OK while the export waits");
        QVERIFY(view->toPlainText().endsWith("] OK while the export waits\n"));
        const QString expected = clean + run_lines(*h, bytes.size()) + "\n";
        gate->open();
        QCOMPARE(read_export(*h, exports), expected);
        QVERIFY(!QApplication::overrideCursor());

        // Typed at the very top, then scrolled far away: the edited block leaves the view.
        log_scroll(app)->triggerAction(QAbstractSlider::SliderToMinimum);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
        QTest::keyClick(view, Qt::Key_Home);
        QTest::keyClicks(view, "EDITED ");
        log_scroll(app)->triggerAction(QAbstractSlider::SliderToMaximum);
        QVERIFY(!view->toPlainText().contains("EDITED"));
        const QString run = run_lines(*h, bytes.size());
        QCOMPARE(exported(*h, app), "EDITED " + clean + run + "\n");
        log_scroll(app)->triggerAction(QAbstractSlider::SliderToMinimum);
        QVERIFY(view->toPlainText().startsWith("EDITED [2026-01-01 00:00:00 UTC] OK line 0000"));
        // A line deleted in the middle is gone from the export too.
        log_scroll(app)->setSliderPosition(150);
        log_scroll(app)->setSliderPosition(150);
        QTextCursor line = view->cursorForPosition(QPoint(1, 1));
        line.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
        const QString removed = line.selectedText();
        QVERIFY(removed.contains("OK line 0150"));
        view->setTextCursor(line);
        QTest::keyClick(view, Qt::Key_Delete);
        log_scroll(app)->triggerAction(QAbstractSlider::SliderToMaximum);
        const QString run_now = run_lines(*h, bytes.size());
        const QString after = exported(*h, app);
        QVERIFY(!after.contains("OK line 0150"));
        QCOMPARE(after.size(), ("EDITED " + clean + run_now + "\n").size() - removed.size());
    }

    void clearEmptiesTheBlocksOutOfViewToo() {
        const std::string bytes = old_log(300);
        auto h = start(bytes);
        QVERIFY(h);
        NimbrelApp* app = h->app();
        QTRY_VERIFY(!pager(app)->loading());
        h->dialogs->expect(ExpectQuestion{"Clear Log", true});
        QTest::mouseClick(app->btn_clear_log(), Qt::LeftButton);
        const QString cleared = log_view(app)->toPlainText();
        QVERIFY(cleared.endsWith("] LOG cleared (view)\n"));
        QCOMPARE(cleared.count('\n'), 1);
        log_scroll(app)->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(log_view(app)->toPlainText(), cleared);
        QCOMPARE(log_scroll(app)->maximum(), 0);
        QCOMPARE(exported(*h, app), cleared + "\n");
    }

    void clearWhileTheFileIsStillReadEmptiesEverything() {
        const std::string bytes = old_log(3000);
        auto h = start(bytes, std::make_shared<ReadGate>());  // never opened: still read
        QVERIFY(h);
        NimbrelApp* app = h->app();
        QVERIFY(pager(app)->loading());
        h->dialogs->expect(ExpectQuestion{"Clear Log", true});
        QTest::mouseClick(app->btn_clear_log(), Qt::LeftButton);
        QVERIFY(!pager(app)->loading());
        QCoreApplication::processEvents();  // a reader's late answer, if any, would land now
        QVERIFY(exported(*h, app).startsWith(log_view(app)->toPlainText().section('\n', 0, 0)));
        QVERIFY(!exported(*h, app).contains("OK line"));
    }

    // An export that waits for the reading is written with the whole log before "Clear Log"
    // or the end of the program take the log away.
    void aWaitingExportIsWrittenBeforeAClearOrTheEnd() {
        const std::string bytes = old_log(3000);
        for (const bool by_closing : {false, true}) {
            auto gate = std::make_shared<ReadGate>();
            auto h = start(bytes, gate);
            QVERIFY(h);
            NimbrelApp* app = h->app();
            QVERIFY(pager(app)->loading());
            click_export(*h, app);
            const auto target = h->dir() / "export.log";
            QVERIFY(!std::filesystem::exists(target));
            // Let the reading go, and act before the window hears that it is done.
            gate->open();
            if (by_closing) {
                app->close();
            } else {
                h->dialogs->expect(ExpectQuestion{"Clear Log", true});
                QTest::mouseClick(app->btn_clear_log(), Qt::LeftButton);
                QVERIFY(!log_view(app)->toPlainText().contains("OK line"));
            }
            const QString text = QString::fromStdString(read_file(target).value_or(""));
            QVERIFY(text.startsWith(QString::fromStdString(normalize_log_text(bytes))));
            QVERIFY(!QApplication::overrideCursor());
        }
    }

    void fileDeletedAndRewrittenChangesNothing() {
        const std::string bytes = old_log(300);
        auto gate = std::make_shared<ReadGate>();
        auto h = start(bytes, gate);
        QVERIFY(h);
        NimbrelApp* app = h->app();
        // While its earlier blocks are still to be read.
        QVERIFY(pager(app)->loading());
        std::filesystem::remove(h->env.log_path());
        testing::write_bytes(h->env.log_path(), "something else entirely\n");
        gate->open();
        QTRY_VERIFY(!pager(app)->loading());
        const QString text = exported(*h, app);
        QVERIFY(text.startsWith(QString::fromStdString(normalize_log_text(bytes)) + "["));
        QVERIFY(!text.contains("something else"));
        log_scroll(app)->triggerAction(QAbstractSlider::SliderToMinimum);
        QVERIFY(screen_lines(log_view(app)).first().contains("OK line 0000"));
    }

    // Cut short while its earlier part is still to be read: what is left of it is kept.
    void fileCutShortWhileReadKeepsWhatWasRead() {
        const std::string bytes = old_log(3000);
        auto gate = std::make_shared<ReadGate>();
        auto h = start(bytes, gate);
        QVERIFY(h);
        NimbrelApp* app = h->app();
        QVERIFY(pager(app)->loading());
        const std::size_t cut = bytes.find("[2026-01-01 00:00:00 UTC] OK line 1000");
        std::filesystem::resize_file(h->env.log_path(), cut);
        gate->open();
        QTRY_VERIFY(!pager(app)->loading());
        const QString text = exported(*h, app);
        QVERIFY2(text.startsWith(QString::fromStdString(normalize_log_text(bytes.substr(0, cut)))),
                 qPrintable(text.left(300)));
        QVERIFY(text.contains("OK line 0999"));
        QVERIFY(!text.contains("OK line 1000"));
        QVERIFY(text.contains("OK line 2999"));  // the end, read at the start
        log_scroll(app)->triggerAction(QAbstractSlider::SliderToMinimum);
        QVERIFY(screen_lines(log_view(app)).first().contains("OK line 0000"));
    }

    // Characters a text view takes for line or paragraph breaks of its own (and controls it
    // shows as nothing) in a log larger than the view holds: the export is the log's text
    // wherever the view stands, and a jump lands on the line asked for.
    void charactersTheViewTakesForBreaksKeepTheLog_data() {
        QTest::addColumn<QString>("character");
        QTest::newRow("line separator") << QString(QChar::LineSeparator);
        QTest::newRow("paragraph separator") << QString(QChar::ParagraphSeparator);
        QTest::newRow("next line") << QString(QChar(0x85));
        QTest::newRow("frame mark") << QString(QChar(0xFDD0));
        QTest::newRow("vertical tab") << QString("\v");
        QTest::newRow("escape") << QString("\x1b");
    }

    void charactersTheViewTakesForBreaksKeepTheLog() {
        QFETCH(QString, character);
        const std::string odd = character.toStdString();
        std::string bytes;
        for (int i = 0; i < 400; ++i) {
            char number[16];
            std::snprintf(number, sizeof number, "%04d", i);
            bytes += std::string("[2026-01-01 00:00:00 UTC] OK line ") + number +
                     (i % 3 == 0 ? " place" + odd + "name" + odd : "") + "\n";
        }
        auto h = start(bytes);
        QVERIFY(h);
        NimbrelApp* app = h->app();
        QTRY_VERIFY(!pager(app)->loading());
        app->log("OK logged" + odd + "too");
        // The log as the file has it now, as an export writes it.
        const auto whole = [&] {
            return QString::fromStdString(read_file(h->env.log_path()).value()) + "\n";
        };
        QString expected = whole();
        QCOMPARE(exported(*h, app), expected);
        QPlainTextEdit* view = log_view(app);
        press(view, Qt::Key_Home, Qt::ControlModifier);
        QVERIFY(screen_lines(view).first().contains("OK line 0000"));
        expected = whole();
        QCOMPARE(exported(*h, app), expected);
        for (const int line : {0, 1, 200, 350, 17}) {
            log_scroll(app)->setSliderPosition(line);
            const QString first = screen_lines(view).first();
            QVERIFY2(first.contains(QString("OK line %1").arg(line, 4, 10, QChar('0'))),
                     qPrintable(QString("%1: %2").arg(line).arg(first)));
        }
        QCOMPARE(log_scroll(app)->maximum() + log_scroll(app)->pageStep(),
                 static_cast<int>(pager(app)->total_lines()) + 1);

        // Typed beside one, then scrolled far away: the edit is kept, the character too.
        log_scroll(app)->setSliderPosition(3);
        QTextCursor cursor = view->cursorForPosition(QPoint(1, 1));
        const QString paragraph = cursor.block().text();
        QVERIFY(paragraph.contains("OK line 0003 place"));
        const int at =
            static_cast<int>(paragraph.indexOf("name", paragraph.indexOf("OK line 0003 place")));
        cursor.setPosition(cursor.block().position() + at);
        view->setTextCursor(cursor);
        QTest::keyClicks(view, "d ");

        // Copied from the view, the line gives the log's own characters, and the typed text as
        // the view holds it.
        const QString next = QString("[2026-01-01 00:00:00 UTC] OK line 0004");
        QTextCursor copied = view->textCursor();
        copied.setPosition(view->document()->find("OK line 0003").selectionStart());
        copied.setPosition(view->document()->find(next).selectionStart(), QTextCursor::KeepAnchor);
        view->setTextCursor(copied);
        QGuiApplication::clipboard()->clear();
        press(view, Qt::Key_C, Qt::ControlModifier);
        const QString clipboard = QGuiApplication::clipboard()->text();
        QVERIFY2(clipboard == "OK line 0003 place" + character + "d name" + character + "\n",
                 qPrintable(clipboard.toUtf8().toHex()));

        log_scroll(app)->triggerAction(QAbstractSlider::SliderToMaximum);
        QVERIFY(!view->toPlainText().contains("OK line 0003"));
        const QString edited = exported(*h, app);
        QVERIFY2(edited.contains("OK line 0003 place" + character + "d name" + character + "\n"),
                 qPrintable(edited.section("OK line 0003", 1, 1).left(40).toUtf8().toHex()));
    }

    void aLineLongerThanFourBlocksShowsFromItsStart() {
        std::string bytes = "LONG LINE " + std::string(SMALL_BLOCK * 9, 'x') + " END\n";
        for (int i = 1; i < 100; ++i)
            bytes += "[2026-01-01 00:00:00 UTC] OK line " + std::to_string(i) + "\n";
        auto h = start(bytes);
        QVERIFY(h);
        NimbrelApp* app = h->app();
        QTRY_VERIFY(!pager(app)->loading());
        QPlainTextEdit* view = log_view(app);
        press(view, Qt::Key_Home, Qt::ControlModifier);
        QVERIFY(screen_lines(view).first().startsWith("LONG LINE xxx"));
        log_scroll(app)->triggerAction(QAbstractSlider::SliderToMaximum);
        log_scroll(app)->triggerAction(QAbstractSlider::SliderToMinimum);
        QVERIFY(screen_lines(view).first().startsWith("LONG LINE xxx"));
        log_scroll(app)->setSliderPosition(1);
        QVERIFY(screen_lines(view).first().endsWith("OK line 1"));
    }

    void aLongRunKeepsOnlyTheNewestBlocksInView() {
        auto h = start("");
        QVERIFY(h);
        NimbrelApp* app = h->app();
        for (int i = 0; i < 2000; ++i) app->log("OK line of this run " + std::to_string(i));
        shows_a_long_run(*h, "OK line of this run 1999");
    }

    void linesLoggedBehindAnotherTabJoinTheViewAsItComesForward() {
        auto h = start("");
        QVERIFY(h);
        NimbrelApp* app = h->app();
        app->nb()->setCurrentWidget(app->tab_overview());
        const QString before = log_view(app)->toPlainText();
        const std::size_t blocks_before = pager(app)->blocks();
        auto log_lines = [app](int from, int to) {
            for (int i = from; i < to; ++i)
                app->log("OK logged behind " + std::to_string(i) +
                         (i == 1000 ? " \u2028 apart" : ""));
        };
        // A few lines: nobody sees the view meanwhile, and the log's text has them.
        log_lines(0, 10);
        QCOMPARE(log_view(app)->toPlainText(), before);
        QCOMPARE(pager(app)->blocks(), blocks_before);
        QCOMPARE(QString::fromStdString(pager(app)->clean_text()), run_lines(*h, 0));
        // Many: they are packed into blocks as they come, a few blocks' worth waiting at most.
        log_lines(10, 2000);
        QVERIFY(pager(app)->blocks() > 80);
        QCOMPARE(QString::fromStdString(pager(app)->clean_text()), run_lines(*h, 0));

        app->nb()->setCurrentWidget(app->tab_logs());
        QCoreApplication::processEvents();
        // In blocks as full as lines logged one by one fill them, the newest on screen.
        shows_a_long_run(*h, "OK logged behind 1999");
    }
};

QTEST_MAIN(LogBlocksTest)
#include "log_blocks_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <thread>

#include "feeds/http_client.h"
#include "foundation/log/log_text.h"
#include "foundation/settings/config_store.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/widget_lookup.h"
#include "views/log_view_text.h"
#include "views/logs_tab.h"
#include "widgets/log_sink.h"

using namespace nimbrel;
using nimbrel::testing::AppHarness;
using nimbrel::testing::ExpectError;
using nimbrel::testing::ExpectQuestion;
using nimbrel::testing::ExpectSave;

namespace {

// A file that cannot be read comes back as the text "<missing>", so a comparison with it fails and
// prints that word instead of dereferencing an empty result.
QString file_text(const std::filesystem::path& path) {
    return QString::fromStdString(read_file(path).value_or("<missing>"));
}

// The log view as the user reads it, with the Logs tab in front: the lines logged while another
// tab was in front go into it as it comes forward.
QPlainTextEdit* log_view(NimbrelApp* app) {
    app->nb()->setCurrentWidget(app->tab_logs());
    return testing::child<QPlainTextEdit>(app, "log_text");
}

}  // namespace

class LogTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this once, before the first test function, so the HTTP setup is done before a
    // window can start a fetch.
    void initTestCase() { http_global_init(); }

    void firstRunThenSecondRun() {
        AppHarness first;
        NimbrelApp* app = first.start();
        QVERIFY(first.settle());
        const QString after_first = log_view(app)->toPlainText();
        QVERIFY(after_first.startsWith('['));
        QVERIFY(after_first.section('\n', 0, 0).endsWith("] BOOT Nimbrel v1.0.0"));
        const QRegularExpression stamped(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC\] BOOT )");
        QVERIFY(stamped.match(after_first).hasMatch());
        QCOMPARE(after_first, file_text(first.env.log_path()));
        // section("] ", 1) drops the time stamp and keeps the rest, even if the message itself
        // contains "] ". For "[2026-01-01 00:00:00 UTC] BOOT x" it gives "BOOT x", of which the
        // label shows at most 80 characters.
        QCOMPARE(app->status_line()->text(),
                 "EOC STATUS: " + first.log_lines().last().section("] ", 1).left(80));

        // A second window on the same folder shows the first run's lines, then its own BOOT.
        AppHarness second;
        // The folder must be set before start() so that the second window opens the first one's
        // log. The first harness is still in scope here, so its folder has not gone.
        second.env.data_dir = first.env.data_dir;
        NimbrelApp* again = second.start();
        const QString view = log_view(again)->toPlainText();
        QVERIFY(view.startsWith(after_first));
        // The view's text past the length of the first run's is what the second window added
        // itself.
        QVERIFY(view.mid(after_first.size()).section('\n', 0, 0).endsWith("] BOOT Nimbrel v1.0.0"));
    }

    void statusLineShowsTheFirstEightyCodePoints() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        struct Case {
            QString message;
            QString shown;
        };
        const QString ascii = QString("A").repeated(100);
        const QString umlauts = QString::fromUtf8("\xc3\xbc").repeated(100);
        // An emoji outside the basic plane takes two UTF-16 units in a QString, so 80 code points
        // are left(160) of these 162 units. A limit counted in UTF-16 units would stop at 40
        // emoji, and one counted in UTF-8 bytes would stop at 40 of the umlauts above.
        const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80").repeated(81);
        for (const Case& c : {Case{ascii, ascii.left(80)}, Case{umlauts, umlauts.left(80)},
                              Case{emoji, emoji.left(160)}, Case{"short", "short"}}) {
            app->log(c.message.toStdString());
            // No event loop runs between log() and this check: a line logged on the UI thread must
            // be in the label when the call returns. Only the label is cut; the view and the file
            // are checked below for the whole message.
            QCOMPARE(app->status_line()->text(), "EOC STATUS: " + c.shown);
            QVERIFY(log_view(app)->toPlainText().endsWith("] " + c.message + "\n"));
            QVERIFY(h.log_lines().last().endsWith("] " + c.message));
        }
    }

    void linesFromSeveralThreadsArriveWholeAndInOrder() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        // Startup has already logged some lines, so their count is kept and mid(before) later
        // leaves only the workers' lines.
        const int before = h.log_lines().size();
        constexpr int threads = 4, per_thread = 250;
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([app, t] {
                for (int i = 0; i < per_thread; ++i)
                    app->log("OK thread " + std::to_string(t) + " line " + std::to_string(i) + " " +
                             std::string(200, 'x'));
            });
        // The UI thread is blocked here while the workers log, so log() must not wait for the UI
        // thread, or this would deadlock.
        for (auto& w : workers) w.join();
        const QStringList file = h.log_lines().mid(before);
        QCOMPARE(file.size(), threads * per_thread);
        // next[t] is the line number expected next from thread t. The threads may interleave in
        // any way, but a lost, repeated or swapped line within one thread breaks its count.
        std::vector<int> next(threads, 0);
        for (const QString& line : file) {
            const QStringList parts = line.section("] ", 1).split(' ');
            QCOMPARE(parts.size(), 6);
            QCOMPARE(parts[5].size(), 200);
            const int t = parts[2].toInt();
            QCOMPARE(parts[4].toInt(), next[t]++);  // each thread's lines in its own order
        }
        // The view gets them on the UI thread, in the file's order.
        QTRY_VERIFY_WITH_TIMEOUT(log_view(app)->toPlainText().endsWith(file.last() + "\n"), 3000);
        QCOMPARE(log_view(app)->toPlainText(), file_text(h.env.log_path()));
    }

    void workerLineReachesTheViewThroughTheUiThread() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        std::thread([app] { app->log("FETCH from a worker"); }).join();
        QVERIFY(h.log_lines().last().endsWith("] FETCH from a worker"));  // file at once
        // This holds only because no events have been processed since the worker logged. A wait or
        // a settle() placed before it would let the queued line in and make the check fail; the
        // retrying check below runs the event loop that delivers it.
        QVERIFY(!log_view(app)->toPlainText().contains("FETCH from a worker"));
        QTRY_VERIFY_WITH_TIMEOUT(log_view(app)->toPlainText().endsWith("] FETCH from a worker\n"),
                                 1000);
        QCOMPARE(app->status_line()->text(), QString("EOC STATUS: FETCH from a worker"));
    }

    void viewFollowsItsEndAfterLoadingAndEachLine() {
        AppHarness h;
        std::string file;
        // 500 lines are there to overflow the view; without a scroll range, value and maximum
        // would both be 0 and the checks on the end would prove nothing.
        for (int i = 0; i < 500; ++i) file += "[2026-01-01 00:00:00 UTC] OK old line\n";
        testing::write_bytes(h.env.log_path(), file);
        NimbrelApp* app = h.start();
        app->nb()->setCurrentWidget(app->tab_logs());
        // The window has to be shown and exposed before the scroll bar is read, since its range
        // depends on the laid-out size of the view.
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app));
        QScrollBar* bar = log_view(app)->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(h.settle());
        // Scrolling to the top first makes the next check meaningful: the new line has to pull the
        // view back to its end, even from a place the reader scrolled to.
        bar->setValue(0);
        app->log("SET a new line");
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
    }

    void deletedFileIsCreatedAgain() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        const QString view = log_view(app)->toPlainText();
        std::filesystem::remove(h.env.log_path());
        app->log("SET after delete");
        // One line means that the new file starts with the line just logged; what the view still
        // holds from before is not written back to disk.
        QCOMPARE(h.log_lines().size(), 1);
        QVERIFY(h.log_lines().first().endsWith("] SET after delete"));
        QVERIFY(log_view(app)->toPlainText().startsWith(view));
    }

    void loadingAcceptsAnyLineEndAndDropsInvalidBytes() {
        AppHarness h;
        // The bytes \xff and \xfe can never occur in UTF-8 and are dropped. \xc3 opens a two-byte
        // sequence that the line feed does not continue, so only \xc3 goes and the line end stays.
        // The "[" expected last is the stamp of this run's first line.
        testing::write_bytes(h.env.log_path(), "one\r\ntwo\rthree\nbad\xff\xfe byte \xc3\n");
        NimbrelApp* app = h.start();
        QVERIFY(log_view(app)->toPlainText().startsWith("one\ntwo\nthree\nbad byte \n["));
    }

    void decodingOfTheLogFile() {
        // A broken sequence loses its own bytes but never the byte after it: in
        // "x\xff\xc3y\xe2\x82z" the y and z survive. "\r\r\n\n" is a lone CR, a CRLF and a lone
        // LF, hence three line feeds and not four.
        const std::pair<std::string, QString> cases[] = {
            {"", ""},
            {"a\nb\n", "a\nb\n"},
            {"a\r\nb\rc", "a\nb\nc"},
            {"\r\r\n\n", "\n\n\n"},
            {"x\xff\xc3y\xe2\x82z", "xyz"},
            {"\xc3\xbc \xf0\x9f\x98\x80 \xe2\x82\xac",
             QString::fromUtf8("\xc3\xbc \xf0\x9f\x98\x80 \xe2\x82\xac")},
            {"\xed\xa0\x80", ""},  // an encoded surrogate is not UTF-8
            {"a\xe2\x82", "a"},    // cut at the end of the file
            {"\xe2"
             "A\r",
             "A\n"},
        };
        for (const auto& [bytes, text] : cases) {
            QCOMPARE(view_text_with_line_feeds(log_view_text(normalize_log_text(bytes)).text),
                     text);
            // Read in chunks of every size, sequences and CRLF cut anywhere: the same text.
            for (std::size_t chunk = 1; chunk <= 4; ++chunk) {
                // The normalizer carries an unfinished sequence or CR from one append to the next,
                // so each chunk size needs a fresh one. With chunks of one byte, "\r\n" arrives in
                // two calls and must still give a single line feed.
                LogTextNormalizer normalizer;
                std::string clean;
                for (std::size_t i = 0; i < bytes.size(); i += chunk)
                    normalizer.append(std::string_view(bytes).substr(i, chunk), clean);
                // finish() comes after the last chunk, when no further byte can complete what is
                // pending: "a\xe2\x82" has to end as "a".
                normalizer.finish(clean);
                QCOMPARE(view_text_with_line_feeds(log_view_text(clean).text), text);
            }
        }
    }

    void largeFileLoadsWholeInFewerParagraphs() {
        AppHarness h;
        std::string file;
        for (int i = 0; i < 1000; ++i)
            file += "[2026-01-01 00:00:00 UTC] OK line " + std::to_string(i) + "\n";
        testing::write_bytes(h.env.log_path(), file);
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        QVERIFY(log_view(app)->toPlainText().startsWith(QString::fromStdString(file) + "["));
        // The 1000 lines must share paragraphs of the document, yet toPlainText() above still has
        // to return a line feed after each of them.
        QVERIFY(log_view(app)->blockCount() < 100);

        const QString target = QString::fromStdString((h.dir() / "all.log").string());
        h.dialogs->expect(ExpectSave{"Export Log", target});
        testing::click(app, "btn_export_log");
        const QString exported = file_text(h.dir() / "all.log");
        QVERIFY(exported.startsWith(QString::fromStdString(file) + "["));
        // The 10 is the exact number of lines this run logs up to the export, so a change to what
        // startup logs has to be matched here.
        QCOMPARE(exported.count('\n'), 1000 + 10 + 1);  // file, this run's lines, one more
        QVERIFY(exported.endsWith("\n\n"));
    }

    void unreadableFileLeavesTheViewEmpty() {
        AppHarness h;
        // A directory at this path can be neither read nor appended to as a file, yet this run's
        // lines must still reach the view and the status line.
        std::filesystem::create_directory(h.env.log_path());  // a folder in the file's place
        NimbrelApp* app = h.start();
        QVERIFY(log_view(app)->toPlainText().startsWith("["));
        // "EOC STATUS: " takes 12 of the 17 characters, which leaves the first five of the
        // message.
        QCOMPARE(app->status_line()->text().left(17), QString("EOC STATUS: CONFI"));
    }

    void clearAskedYesAndNo() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        const QString view = log_view(app)->toPlainText();
        const QString file = file_text(h.env.log_path());

        // The expected box and its answer are scripted before the click, because the question is
        // asked while the click is handled. Here false answers No, and both view and file must
        // stay as they were.
        h.dialogs->expect(ExpectQuestion{"Clear Log", false});
        QTest::mouseClick(app->btn_clear_log(), Qt::LeftButton);
        QCOMPARE(log_view(app)->toPlainText(), view);
        QCOMPARE(file_text(h.env.log_path()), file);
        QCOMPARE(h.dialogs->shown.back().text,
                 QString("Clear the in-app log view? (File log will remain unless you delete it)"));

        h.dialogs->expect(ExpectQuestion{"Clear Log", true});
        QTest::mouseClick(app->btn_clear_log(), Qt::LeftButton);
        const QStringList lines = log_view(app)->toPlainText().split('\n');
        QCOMPARE(lines.size(), 2);  // one line and its line end
        QVERIFY(lines[0].endsWith("] LOG cleared (view)"));
        // Clearing empties the view alone: the file keeps its old text and gains the line about
        // the clearing.
        QVERIFY(file_text(h.env.log_path()).startsWith(file));
        QVERIFY(h.log_lines().last().endsWith("] LOG cleared (view)"));
        QCOMPARE(app->status_line()->text(), QString("EOC STATUS: LOG cleared (view)"));
        QVERIFY(h.dialogs->all_used());
    }

    void exportWritesTheViewAndOneMoreLineEnd() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        const QString file = file_text(h.env.log_path());
        QTRY_COMPARE(log_view(app)->toPlainText(), file);  // worker lines delivered too
        // Typed at the end of the view, as a user would.
        QTextCursor end(log_view(app)->document());
        end.movePosition(QTextCursor::End);
        end.insertText(QString::fromUtf8("typed by the user \xc2\xa0 with a no-break space"));
        const QString expected =
            file + QString::fromUtf8("typed by the user \xc2\xa0 with a no-break space\n");
        const QString target = QString::fromStdString((h.dir() / "out.log").string());
        testing::write_bytes(h.dir() / "out.log", "old content that is replaced");

        h.dialogs->expect(ExpectSave{"Export Log", target});
        QTest::mouseClick(app->btn_export_log(), Qt::LeftButton);
        const QString exported = file_text(h.dir() / "out.log");
        QCOMPARE(exported, expected);
        // toPlainText() turns a no-break space into an ordinary one, so an export built from it
        // would fail here.
        QVERIFY(exported.contains(QString::fromUtf8("\xc2\xa0")));
        QVERIFY(exported.endsWith("no-break space\n"));  // typed text has no line end
        // The view's text is written out before the export is logged, so the exported copy does
        // not mention itself.
        QVERIFY(!exported.contains("EXPORT"));
        QVERIFY(h.log_lines().last().endsWith("] EXPORT log -> " + target));
        QVERIFY(!file_text(h.env.log_path()).contains("typed by the user"));

        const auto& save = h.dialogs->shown.back();
        QCOMPARE(save.default_suffix, QString("log"));
        QCOMPARE(save.filters,
                 QStringList({"Log files (*.log)", "Text files (*.txt)", "All files (*.*)"}));
    }

    void exportCancelledOrFailedLogsNothing() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        const int lines = h.log_lines().size();

        // An empty path stands for a cancelled save dialog. No error box is scripted, so none may
        // appear.
        h.dialogs->expect(ExpectSave{"Export Log", ""});
        testing::click(app, "btn_export_log");

        const QString folder = QString::fromStdString(h.dir().path().string());
        // A regular file used as a parent folder makes the second path below impossible to open.
        testing::write_bytes(h.dir() / "file", "x");
        const std::pair<QString, QString> failures[] = {
            {folder, "Is a directory"},
            {folder + "/file/inside.log", "Not a directory"},
        };
        for (const auto& [bad, reason] : failures) {
            h.dialogs->expect(ExpectSave{"Export Log", bad});
            // Two dialogs follow one click, the save dialog and then the error box, so the last
            // one shown carries the reason.
            h.dialogs->expect(ExpectError{"Export Failed"});
            testing::click(app, "btn_export_log");
            QCOMPARE(h.dialogs->shown.back().text, reason);
        }
        QCOMPARE(h.log_lines().size(), lines);
        QVERIFY(h.dialogs->all_used());
    }

    void sinkWithoutWindowStillWritesTheFile() {
        testing::TempDir dir;
        LogSink sink(dir / "x.log");
        sink.log("SHUTDOWN requested");
        QVERIFY(file_text(dir / "x.log").endsWith("] SHUTDOWN requested\n"));
        // A folder that is not there is not made: the line is dropped, nothing else happens.
        LogSink nowhere(dir / "missing" / "x.log");
        nowhere.log("dropped quietly");
        QVERIFY(!std::filesystem::exists(dir / "missing"));
    }
};

// QTEST_MAIN creates the QApplication that these tests' widgets need.
QTEST_MAIN(LogTest)
#include "log_test.moc"

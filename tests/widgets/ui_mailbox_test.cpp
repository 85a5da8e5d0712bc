// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "widgets/ui_mailbox.h"

using namespace nimbrel;

// Posts numbered tasks to a mailbox from several threads at once, then turns the event loop of the
// context's thread and checks where and in what order they ran; a second case ends a mailbox with
// a task still waiting.
class UiMailboxTest : public QObject {
    Q_OBJECT

  private slots:
    void runsWhatEachThreadHandsOverInItsOrderOnTheContextsThread() {
        QObject context;
        UiMailbox mailbox(&context);
        constexpr int THREADS = 4;
        constexpr int EACH = 200;
        std::vector<std::vector<int>> seen(THREADS);
        // Needs no lock, nor does `seen`: the tasks that write them are expected on this same
        // thread.
        bool elsewhere = false;
        std::vector<std::thread> threads;
        threads.reserve(THREADS);
        for (int t = 0; t < THREADS; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < EACH; ++i)
                    mailbox.post([&, t, i] {
                        if (QThread::currentThread() != context.thread()) elsewhere = true;
                        seen[static_cast<std::size_t>(t)].push_back(i);
                    });
            });
        for (auto& thread : threads) thread.join();
        // The tasks run only as this wait turns the event loop; by now all 4 * 200 are posted.
        QTRY_VERIFY_WITH_TIMEOUT(
            std::all_of(seen.begin(), seen.end(), [](const auto& s) { return s.size() == EACH; }),
            5000);
        QVERIFY(!elsewhere);
        for (const auto& s : seen) QVERIFY(std::is_sorted(s.begin(), s.end()));
    }

    void whatWaitsWhenItEndsIsDropped() {
        QObject context;
        bool ran = false;
        {
            UiMailbox mailbox(&context);
            // No events are processed before the scope closes, so the task is still waiting when
            // the mailbox goes.
            mailbox.post([&] { ran = true; });
        }
        QCoreApplication::processEvents();
        QVERIFY(!ran);
        QCOMPARE(context.children().size(), 0);
    }
};

QTEST_GUILESS_MAIN(UiMailboxTest)
#include "ui_mailbox_test.moc"

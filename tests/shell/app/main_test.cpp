// SPDX-License-Identifier: GPL-3.0-or-later
// The real program as a user starts it, with a home folder of the test's own and every fetch
// sent to a proxy on a closed local port, so nothing leaves the machine.
#include <QProcess>
#include <QTest>

#include <QSignalSpy>
#include <filesystem>

#include "foundation/settings/config_store.h"
#include "shell/desktop/single_instance.h"
#include "support/temp_dir.h"

using namespace nimbrel;

namespace {

// The program's environment with this home folder, every fetch sent to a closed local port.
QProcessEnvironment program_environment(const testing::TempDir& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", QString::fromStdString(home.path().string()));
    for (const char* proxy : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        environment.insert(proxy, "http://127.0.0.1:1");
    environment.remove("no_proxy");
    environment.remove("NO_PROXY");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
}

int count_of(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace

class MainTest : public QObject {
    Q_OBJECT

  private slots:
    // The options that answer at once print, end with their status and open no window; the
    // data folder is not made.
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("version") << QStringList{"--version"} << 0 << "Nimbrel 1.0.0\n"
                                 << "";
        QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: nimbrel"
                              << "";
        QTest::newRow("h") << QStringList{"-h"} << 0 << "Usage: nimbrel"
                           << "";
        QTest::newRow("hidden, then version")
            << QStringList{"--hidden", "--version"} << 0 << "Nimbrel 1.0.0\n"
            << "";
        QTest::newRow("unknown") << QStringList{"--bogus"} << 2 << ""
                                 << "nimbrel: unknown option '--bogus'\nUsage: nimbrel";
        QTest::newRow("a file name") << QStringList{"notes.txt"} << 2 << ""
                                     << "nimbrel: unknown option 'notes.txt'\n";
    }

    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        testing::TempDir home;
        QProcess program;
        program.setProcessEnvironment(program_environment(home));
        program.start(QString(NIMBREL_EXECUTABLE), arguments);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
        const QString printed = QString::fromUtf8(program.readAllStandardOutput());
        const QString complained = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(out.isEmpty() ? printed.isEmpty() : printed.startsWith(out), qPrintable(printed));
        QVERIFY2(err.isEmpty() ? complained.isEmpty() : complained.startsWith(err),
                 qPrintable(complained));
        QVERIFY(!std::filesystem::exists(home / ".Nimbrel"));
    }

    void makesTheDataFolderAndLogsItsStart() {
        testing::TempDir home;
        QProcess program;
        program.setProcessEnvironment(program_environment(home));
        program.start(QString(NIMBREL_EXECUTABLE), {});
        QVERIFY(program.waitForStarted());

        const auto log = home / ".Nimbrel" / "nimbrel.log";
        QTRY_VERIFY_WITH_TIMEOUT(read_file(log).value_or("").find("] CONFIG ") != std::string::npos,
                                 10000);
        const std::string text = *read_file(log);
        QVERIFY(text.starts_with("["));
        QVERIFY(text.find("] BOOT Nimbrel v1.0.0\n[") != std::string::npos);
        QTRY_VERIFY_WITH_TIMEOUT(
            read_file(log).value_or("").find("] ERROR Weather fetch failed: ") != std::string::npos,
            10000);
        program.kill();
        QVERIFY(program.waitForFinished(5000));
    }

    // A second start on the same home folder asks the running program to come forward and
    // ends with status 0, opening no window and logging nothing.
    void aSecondStartHandsOverToTheFirst() {
        testing::TempDir home;
        const auto data_dir = home / ".Nimbrel";
        QProcess first;
        first.setProcessEnvironment(program_environment(home));
        first.start(QString(NIMBREL_EXECUTABLE), {});
        QVERIFY(first.waitForStarted());
        const auto log = data_dir / "nimbrel.log";
        QTRY_VERIFY_WITH_TIMEOUT(read_file(log).value_or("").find("] CONFIG ") != std::string::npos,
                                 10000);

        QProcess second;
        second.setProcessEnvironment(program_environment(home));
        second.start(QString(NIMBREL_EXECUTABLE), {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(count_of(read_file(log).value_or(""), "] BOOT "), 1);
        first.kill();
        QVERIFY(first.waitForFinished(5000));

        // The first is gone (killed: its lock is stale by its process id): the next start runs.
        QProcess third;
        third.setProcessEnvironment(program_environment(home));
        third.start(QString(NIMBREL_EXECUTABLE), {});
        QTRY_VERIFY_WITH_TIMEOUT(count_of(read_file(log).value_or(""), "] BOOT ") == 2, 10000);
        third.kill();
        QVERIFY(third.waitForFinished(5000));
    }

    // The running side: a later start on the folder reaches it and asks for the window.
    void theFirstStartHearsTheLaterOne() {
        testing::TempDir home;
        const auto data_dir = home / ".Nimbrel";
        std::filesystem::create_directories(data_dir);
        SingleInstance running(data_dir);
        QVERIFY(!running.another_runs());
        QSignalSpy asked(&running, &SingleInstance::show_requested);
        QProcess later;
        later.setProcessEnvironment(program_environment(home));
        later.start(QString(NIMBREL_EXECUTABLE), {});
        QTRY_COMPARE_WITH_TIMEOUT(later.state(), QProcess::NotRunning, 10000);
        QCOMPARE(later.exitCode(), 0);
        QCOMPARE(asked.size(), 1);
        QVERIFY(!std::filesystem::exists(data_dir / "nimbrel.log"));

        // Another folder is another program's.
        testing::TempDir elsewhere;
        SingleInstance other(elsewhere.path());
        QVERIFY(!other.another_runs());
    }
};

QTEST_GUILESS_MAIN(MainTest)
#include "main_test.moc"

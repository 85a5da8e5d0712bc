// SPDX-License-Identifier: GPL-3.0-or-later
#include <QProcess>
#include <QTest>

#include "foundation/settings/config_store.h"
#include "support/fixtures.h"
#include "support/https_server.h"
#include "support/local_services.h"
#include "support/temp_dir.h"

using namespace nimbrel;
using nimbrel::testing::HttpsServer;
using nimbrel::testing::Route;

namespace {

// The real start-up and shutdown path in a child process, its feeds on the test's server and
// its data folder in `dir`.
void start_probe(QProcess& child, const testing::TempDir& dir, const HttpsServer& server,
                 const testing::LocalServices& local) {
    child.setProgram(QString(NIMBREL_SHUTDOWN_PROBE));
    child.setArguments({QString::fromStdString((dir / ".Nimbrel").string()),
                        QString::fromStdString(server.url("/v1/forecast")),
                        QString::fromStdString(server.url("/feed/")),
                        QString::fromStdString(local.bundle().string())});
    child.start();
}

}  // namespace

class ShutdownTest : public QObject {
    Q_OBJECT

  private slots:
    void closingWhileFetchesHangEndsTheProcessAtOnce() {
        const testing::LocalServices local("Shutdown Test CA");
        testing::TempDir dir;
        HttpsServer server(local.localhost());
        server.route("/v1/forecast", Route{.mode = Route::Mode::NoAnswer});
        server.route("/feed/all_day.geojson", Route{.mode = Route::Mode::NoAnswer});

        QProcess child;
        const auto data_dir = dir / ".Nimbrel";
        start_probe(child, dir, server, local);
        QVERIFY(child.waitForStarted());
        // All four start-up fetches are waiting on the server before the window closes.
        QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(server.request_lines().size()), 4, 5000);
        child.write("close\n");
        QVERIFY(child.waitForReadyRead(10000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("closing"));
        // The hung fetches would hold a waiting process for their 12 s time-out.
        QVERIFY(child.waitForFinished(5000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QByteArray errors = child.readAllStandardError();
        QVERIFY2(!errors.contains("Sanitizer") && !errors.contains("runtime error"),
                 errors.constData());
        const std::string log = read_file(data_dir / "nimbrel.log").value_or("");
        QVERIFY(log.ends_with("] SHUTDOWN requested\n"));
        QVERIFY(read_file(data_dir / "config.json").has_value());
    }

    // With no fetch left running, the process waits for the workers' threads and ends
    // normally, its exit code 0 (and, under the sanitizers, with their end-of-run checks).
    void closingWithNothingInFlightEndsNormally() {
        const testing::LocalServices local("Shutdown Test CA");
        testing::TempDir dir;
        HttpsServer server(local.localhost());
        server.route("/v1/forecast",
                     Route{.body = testing::fixture("open_meteo_current_london.json")});
        server.route("/feed/all_day.geojson",
                     Route{.body = testing::fixture("usgs_all_day.geojson")});

        QProcess child;
        const auto data_dir = dir / ".Nimbrel";
        start_probe(child, dir, server, local);
        QVERIFY(child.waitForStarted());
        const auto log = [&] { return read_file(data_dir / "nimbrel.log").value_or(""); };
        const auto count = [&](const std::string& what) {
            const std::string text = log();
            std::size_t n = 0;
            for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
                ++n;
            return n;
        };
        // Every fetch started has been answered (a quick answer can spare the first check's).
        QTRY_VERIFY_WITH_TIMEOUT(count("] OK ") >= 2 && count("] OK ") == count("] FETCH "), 10000);
        child.write("close\n");
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("closing"));
        const QByteArray errors = child.readAllStandardError();
        QVERIFY2(!errors.contains("Sanitizer") && !errors.contains("runtime error"),
                 errors.constData());
        QVERIFY(log().ends_with("] SHUTDOWN requested\n"));
    }
};

QTEST_GUILESS_MAIN(ShutdownTest)
#include "shutdown_test.moc"

/*
 * Runs a probe program as a child process against a local HTTPS server whose routes give no
 * answer, tells it to close through its standard input, and checks that it exits normally within 5
 * s. The certificate file and the server must exist before the child starts, as their path and
 * addresses are its arguments. The log and config it leaves are read only after it has ended.
 */
#include <QProcess>
#include <QTest>

#include "foundation/config_store.h"
#include "support/fixtures.h"
#include "support/https_server.h"
#include "support/temp_dir.h"
#include "support/test_ca.h"

using namespace nimbrel;
using nimbrel::testing::HttpsServer;
using nimbrel::testing::Route;

class ShutdownTest : public QObject {
    Q_OBJECT

  private slots:
    void closingWhileFetchesHangEndsTheProcessAtOnce() {
        testing::TestCa ca("Shutdown Test CA");
        testing::TempDir dir;
        testing::write_bytes(dir / "ca.pem", ca.cert_pem());
        HttpsServer server(ca.issue("localhost"));
        server.route("/v1/forecast", Route{.mode = Route::Mode::NoAnswer});
        server.route("/feed", Route{.mode = Route::Mode::NoAnswer});

        QProcess child;
        child.setProgram(QString(NIMBREL_SHUTDOWN_PROBE));
        const auto data_dir = dir / ".Nimbrel";
        child.setArguments({QString::fromStdString(data_dir.string()),
                            QString::fromStdString(server.url("/v1/forecast")),
                            QString::fromStdString(server.url("/feed")),
                            QString::fromStdString((dir / "ca.pem").string())});
        child.start();
        QVERIFY(child.waitForStarted());
        // All four start-up fetches are waiting on the server before the window closes.
        QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(server.request_lines().size()), 4, 5000);
        child.write("close\n");
        QVERIFY(child.waitForReadyRead(10000));
        // Reading this reply first means the 5 s below count from the moment the child has begun
        // to close.
        QCOMPARE(child.readLine().trimmed(), QByteArray("closing"));
        // The hung fetches would hold a waiting process for their 12 s time-out.
        QVERIFY(child.waitForFinished(5000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QByteArray errors = child.readAllStandardError();
        // Undefined-behaviour reports can be printed while the process still exits with 0, so the
        // exit code alone would not reveal them.
        QVERIFY2(!errors.contains("Sanitizer") && !errors.contains("runtime error"),
                 errors.constData());
        const std::string log = read_file(data_dir / "nimbrel.log").value_or("");
        QVERIFY(log.ends_with("] SHUTDOWN requested\n"));
        QVERIFY(read_file(data_dir / "config.json").has_value());
    }
};

QTEST_GUILESS_MAIN(ShutdownTest)
#include "shutdown_test.moc"

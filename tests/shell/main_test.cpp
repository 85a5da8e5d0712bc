// The real program as a user starts it, with a home folder of the test's own and every fetch
// sent to a proxy on a closed local port, so nothing leaves the machine.
#include <QProcess>
#include <QTest>

#include "foundation/config_store.h"
#include "support/temp_dir.h"

using namespace nimbrel;

class MainTest : public QObject {
    Q_OBJECT

  private slots:
    void makesTheDataFolderAndLogsItsStart() {
        testing::TempDir home;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(home.path().string()));
        for (const char* proxy : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            environment.insert(proxy, "http://127.0.0.1:1");
        environment.remove("no_proxy");
        environment.remove("NO_PROXY");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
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
};

QTEST_GUILESS_MAIN(MainTest)
#include "main_test.moc"

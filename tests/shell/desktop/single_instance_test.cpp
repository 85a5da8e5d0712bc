// SPDX-License-Identifier: GPL-3.0-or-later
// One program per user, against what other users of the machine and broken clients may do: the
// socket in a folder of the user's own, the server bounded in what it reads and keeps, and a
// program that runs on when it cannot listen.
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "foundation/files/file_io.h"
#include "foundation/settings/config_store.h"
#include "shell/desktop/single_instance.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

using namespace nimbrel;

namespace {

// Sets an environment variable for the scope, or unsets it with a null value.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), was_(qgetenv(name)) {
        if (value == nullptr)
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedVariable() {
        if (had_)
            qputenv(name_, was_);
        else
            qunsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    bool had_;
    QByteArray was_;
};

// A connection to the running side, made as a later start makes it. The connection stands
// once the system has it queued for the server, which takes it on this thread's event loop.
std::unique_ptr<QLocalSocket> connected(const std::filesystem::path& data_dir) {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(SingleInstance::server_name(data_dir));
    if (!socket->waitForConnected(2000)) return nullptr;
    return socket;
}

}  // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

  private slots:
#ifndef _WIN32
    // Without the session's runtime folder, the socket is in one that Qt makes for the user
    // alone, never in the shared temporary folder where anyone could take its name first.
    void theSocketIsInAFolderOfTheUsersOwn() {
        testing::TempDir tmp;
        const ScopedVariable no_runtime("XDG_RUNTIME_DIR", nullptr);
        const ScopedVariable temp("TMPDIR", tmp.path().c_str());
        const QFileInfo folder(
            QFileInfo(SingleInstance::server_name(tmp / ".Nimbrel")).absolutePath());
        QVERIFY(folder.absoluteFilePath() != QDir::tempPath());
        QVERIFY(folder.isDir());
        QCOMPARE(folder.ownerId(), ::getuid());
        QCOMPARE(folder.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The lock names this program's process: it is the user's alone.
    void theLockIsPrivate() {
        testing::TempDir tmp;
        const ScopedVariable temp("TMPDIR", tmp.path().c_str());
        SingleInstance running(tmp.path());
        QVERIFY(!running.another_runs());
        QCOMPARE(QFileInfo(QString::fromStdString((tmp / "nimbrel.lock").string())).permissions() &
                     ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
    }

    // When no private folder can be had (here: one in its place that others may enter), the
    // program does not listen, says why, and runs.
    void noPrivateFolderMeansNoListenerButTheProgramRuns() {
        testing::TempDir tmp;
        const ScopedVariable no_runtime("XDG_RUNTIME_DIR", nullptr);
        const ScopedVariable temp("TMPDIR", tmp.path().c_str());
        const std::filesystem::path open_folder =
            tmp / (std::string("runtime-") + ::getpwuid(::getuid())->pw_name);
        std::filesystem::create_directory(open_folder);
        std::filesystem::permissions(open_folder, std::filesystem::perms::all);
        QCOMPARE(SingleInstance::server_name(tmp / ".Nimbrel"), QString());
        std::filesystem::create_directories(tmp / ".Nimbrel");
        SingleInstance running(tmp / ".Nimbrel");
        QVERIFY(!running.another_runs());
        QCOMPARE(running.listen_failure(), QString("no private runtime folder for its socket"));
        QVERIFY(std::filesystem::is_empty(open_folder));
    }
#endif

    // A client that sends no line end, or nothing at all, is dropped; a few at a time are
    // heard; a later start's request still comes through after them.
    void theServerReadsLittleAndKeepsNothingLong() {
        testing::TempDir home;
        const auto data_dir = home / ".Nimbrel";
        std::filesystem::create_directories(data_dir);
        SingleInstance running(data_dir, nullptr, 300);
        QVERIFY(running.listen_failure().isEmpty());
        QSignalSpy asked(&running, &SingleInstance::show_requested);

        auto flood = connected(data_dir);
        QVERIFY(flood);
        flood->write(QByteArray(1 << 20, 'x'));
        QTRY_COMPARE_WITH_TIMEOUT(flood->state(), QLocalSocket::UnconnectedState, 1000);

        auto silent = connected(data_dir);
        QVERIFY(silent);
        QTRY_COMPARE(running.clients(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(silent->state(), QLocalSocket::UnconnectedState, 2000);
        QTRY_COMPARE(running.clients(), 0);

        std::vector<std::unique_ptr<QLocalSocket>> many;
        for (int i = 0; i < 3 * SingleInstance::MAX_CLIENTS; ++i)
            many.push_back(connected(data_dir));
        QTRY_COMPARE(running.clients(), SingleInstance::MAX_CLIENTS);
        QTRY_COMPARE(running.clients(), 0);  // each dropped once its time is up
        many.clear();

        auto later = connected(data_dir);
        QVERIFY(later);
        later->write("show\n");
        QTRY_VERIFY(later->canReadLine());  // the server answers on this thread's event loop
        QCOMPARE(later->readLine(), QByteArray("ok\n"));
        QCOMPARE(asked.size(), 1);
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"

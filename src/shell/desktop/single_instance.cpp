// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/desktop/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include "foundation/platform/platform.h"
#include "widgets/qt_text.h"

namespace nimbrel {

namespace {

constexpr const char* LOCK_FILE_NAME = "nimbrel.lock";
constexpr QByteArrayView SHOW_REQUEST = "show\n";
// A request is one short line: more than this without a line end is no request of ours.
constexpr qint64 MAX_REQUEST_BYTES = 16;
// How long a later start waits for the first one to listen (it may have just taken the lock)
// and to answer.
constexpr int HAND_OVER_MS = 3000;

QString qpath(const std::filesystem::path& path) {
    return qtext(path.string());
}

}  // namespace

QString SingleInstance::server_name(const std::filesystem::path& data_dir) {
    // Qt checks that the folder is the user's own and private, and makes one in the temporary
    // folder where the session has none: a name there cannot be taken first by another user.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) return {};
    const QByteArray key =
        QCryptographicHash::hash(qpath(data_dir).toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(folder).filePath("nimbrel-" + QString::fromLatin1(key.left(16)));
}

SingleInstance::SingleInstance(const std::filesystem::path& data_dir, QObject* parent,
                               int idle_client_ms)
    : QObject(parent), idle_client_ms_(idle_client_ms) {
    if (data_dir.empty()) return;
    lock_ = std::make_unique<QLockFile>(qpath(data_dir / LOCK_FILE_NAME));
    // Held as long as the program runs: only a dead holder (by its process id) makes it stale.
    lock_->setStaleLockTime(0);
    const QString name = server_name(data_dir);
    if (lock_->tryLock(0)) {
        // Qt makes the lock as new files are made; it names this program's process.
        QFile::setPermissions(qpath(data_dir / LOCK_FILE_NAME),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        listen(name);
    } else if (lock_->error() == QLockFile::LockFailedError) {
        another_runs_ = true;
        if (!name.isEmpty()) ask_to_show(name);
    }
    // Any other failure (a folder we may not write to): nothing to guard, the program runs.
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::listen(const QString& name) {
    if (name.isEmpty()) {
        listen_failure_ = "no private runtime folder for its socket";
        return;
    }
    // We hold the lock, so a socket left there belongs to a program that has ended.
    QLocalServer::removeServer(name);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        listen_failure_ = server_->errorString();
        return;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) take_client(socket);
    });
}

void SingleInstance::take_client(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Only this user's own later starts are heard, a few at a time, each briefly.
    if (clients_ >= MAX_CLIENTS || !platform::peer_is_this_user(socket->socketDescriptor())) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++clients_;
    connect(socket, &QObject::destroyed, this, [this] { --clients_; });
    QTimer::singleShot(idle_client_ms_, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > MAX_REQUEST_BYTES) socket->abort();
            return;
        }
        if (socket->readLine(MAX_REQUEST_BYTES + 1) == SHOW_REQUEST) emit show_requested();
        socket->write("ok\n");
        socket->disconnectFromServer();
    });
}

void SingleInstance::ask_to_show(const QString& name) {
    const QDeadlineTimer deadline(HAND_OVER_MS);
    QLocalSocket socket;
    // Blocking is fine here: this start has no window to keep alive.
    while (true) {
        socket.connectToServer(name);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) break;
        if (deadline.hasExpired()) return;
        QThread::msleep(50);
    }
    // Said only to a listener of this user's own.
    if (!platform::peer_is_this_user(socket.socketDescriptor())) return;
    socket.write(SHOW_REQUEST.data(), SHOW_REQUEST.size());
    socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
    socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
}

}  // namespace nimbrel

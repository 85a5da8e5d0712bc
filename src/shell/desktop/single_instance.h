// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace nimbrel {

// One program per data folder, and so per user: two on one folder would write over each other's
// configuration. The first start holds a lock in the folder and listens for later starts; a later
// start asks the first to bring its window forward and then ends, opening no window of its own.
class SingleInstance : public QObject {
    Q_OBJECT

  public:
    // How long a connection may stay silent before it is dropped, and how many may be open.
    static constexpr int IDLE_CLIENT_MS = 2000;
    static constexpr int MAX_CLIENTS = 8;

    // Without a data folder there is nothing to share, and every start runs.
    explicit SingleInstance(const std::filesystem::path& data_dir, QObject* parent = nullptr,
                            int idle_client_ms = IDLE_CLIENT_MS);
    ~SingleInstance() override;

    // True when another program holds the folder; it has been asked to come forward.
    bool another_runs() const { return another_runs_; }
    // Why later starts cannot find this one (no private folder for the socket, or listening
    // failed); empty when they can. The program runs all the same.
    const QString& listen_failure() const { return listen_failure_; }
    // Connections open now.
    int clients() const { return clients_; }

    // Where the first start listens: a socket in the user's own runtime folder, one that only the
    // user may enter (Qt makes it, mode 0700, where the desktop has none), named after the data
    // folder. Empty when there is no such folder.
    static QString server_name(const std::filesystem::path& data_dir);

  signals:
    // A later start asked for the window.
    void show_requested();

  private:
    void listen(const QString& name);
    void take_client(QLocalSocket* socket);
    void ask_to_show(const QString& name);

    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    bool another_runs_ = false;
    QString listen_failure_;
    int idle_client_ms_;
    int clients_ = 0;
};

}  // namespace nimbrel

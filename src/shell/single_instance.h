// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>

class QLocalServer;
class QLockFile;

namespace nimbrel {

// One program per data folder, and so per user: two on one folder would write over each other's
// configuration. The first start holds a lock in the folder and listens for later starts; a later
// start asks the first to bring its window forward and then ends, opening no window of its own.
class SingleInstance : public QObject {
    Q_OBJECT

  public:
    // Without a data folder there is nothing to share, and every start runs.
    explicit SingleInstance(const std::filesystem::path& data_dir, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another program holds the folder; it has been asked to come forward.
    bool another_runs() const { return another_runs_; }

    // Where the first start listens: a socket in the user's own runtime folder (the temporary
    // folder where there is none), named after the data folder.
    static QString server_name(const std::filesystem::path& data_dir);

  signals:
    // A later start asked for the window.
    void show_requested();

  private:
    void listen(const QString& name);
    void ask_to_show(const QString& name);

    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    bool another_runs_ = false;
};

}  // namespace nimbrel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

#include "feeds/result_queue.h"

namespace nimbrel {

class FeedScheduler;

// A search for a place by name: the newest one asked for, whose answer is handed on; a newer
// search replaces one still under way, whose answer is dropped when it comes.
class PlaceSearch : public QObject {
    Q_OBJECT

  public:
    PlaceSearch(FeedScheduler& feeds, QObject* parent = nullptr);

    // Asks the geocoding service for `name` on a worker; false when no thread could start.
    bool find(const QString& name);
    // The name the newest search asked for.
    const QString& name() const { return name_; }

  signals:
    // The newest search's answer.
    void answered(const nimbrel::PlaceSearchResult& result);

  private:
    void take(const PlaceSearchResult& result);

    FeedScheduler& feeds_;
    std::uint64_t search_ = 0;
    QString name_;
};

}  // namespace nimbrel

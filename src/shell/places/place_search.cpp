// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/places/place_search.h"

#include "shell/app/feed_scheduler.h"

namespace nimbrel {

// Numbers each search, counting up from 1, and hands on an answer through answered when it carries
// the latest number.
PlaceSearch::PlaceSearch(FeedScheduler& feeds, QObject* parent) : QObject(parent), feeds_(feeds) {
    connect(&feeds, &FeedScheduler::places_found, this, &PlaceSearch::take);
}

bool PlaceSearch::find(const QString& name) {
    const std::uint64_t search = ++search_;
    name_ = name;
    // The worker gets its own copies of the number and the text, so a later find cannot change
    // them.
    return feeds_.run(
        [search, text = name.toStdString()](const Fetcher& f) { f.search_places(search, text); });
}

void PlaceSearch::take(const PlaceSearchResult& result) {
    if (result.search == search_) emit answered(result);
}

}  // namespace nimbrel

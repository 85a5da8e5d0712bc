// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <optional>
#include <string>
#include <vector>

#include "feeds/result_queue.h"
#include "foundation/places/places.h"

namespace nimbrel {

class PlaceWeather;

// The places beside the watched one, each with its own weather (a PlaceWeather), in the order
// of the user's list.
class OtherPlaces : public QObject {
    Q_OBJECT

  public:
    explicit OtherPlaces(QObject* parent = nullptr);

    // Follows the list: a place kept (the same label at the same point) keeps its weather, a new
    // one starts with none, and one gone takes its weather with it.
    void follow(const std::vector<SavedPlace>& places);

    std::size_t size() const { return entries_.size(); }
    const SavedPlace& place(std::size_t i) const { return entries_.at(i).place; }
    // Where a place is in the list; none when it is not listed.
    std::optional<std::size_t> index_of(const SavedPlace& place) const;
    PlaceWeather& weather(std::size_t i) const { return *entries_.at(i).weather; }

    // The readings of one request for all the places: each goes to the place it was asked for
    // while that place is still listed (one removed or moved meanwhile drops its reading).
    void take_readings(const PlacesWeatherResult& result);
    // A forecast, warnings or air asked for one of the places: it goes to the place it is for
    // (one that cannot tell its place, no thread having started for it, to none).
    void take(const ResultMessage& message);
    // Why the newest request for the readings failed; empty when it did not.
    const std::string& readings_failure() const { return failure_; }

  signals:
    // The list or a reading changed.
    void changed();
    // A place's forecast, warnings or air changed.
    void weather_changed(const nimbrel::PlaceWeather* weather);

  private:
    struct Entry {
        SavedPlace place;
        PlaceWeather* weather;
    };
    std::vector<Entry> entries_;
    std::string failure_;
};

}  // namespace nimbrel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/weather/shipped_countries.h"

#include <QFile>

namespace nimbrel {

std::shared_ptr<const LazyCountryAtlas> shipped_countries() {
    // Read from the program's resources on the fetch worker that first needs it, never at the
    // start.
    return std::make_shared<const LazyCountryAtlas>([] {
        QFile file(":/nimbrel/countries/countries_50m.geojson");
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    });
}

}  // namespace nimbrel

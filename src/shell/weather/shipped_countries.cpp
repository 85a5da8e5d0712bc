// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/weather/shipped_countries.h"

#include <QFile>

namespace nimbrel {

std::shared_ptr<const LazyCountryAtlas> shipped_countries() {
    QFile file(":/nimbrel/countries/countries_50m.geojson");
    std::string text;
    if (file.open(QIODevice::ReadOnly)) text = file.readAll().toStdString();
    return std::make_shared<const LazyCountryAtlas>(std::move(text));
}

}  // namespace nimbrel

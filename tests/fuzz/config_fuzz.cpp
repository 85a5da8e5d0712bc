// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes of config.json give an object, empty or not, and never an exception or a crash;
// what loads is written in held order and reads back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "foundation/settings/config_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nimbrel;
    const JsonObject loaded =
        config_from_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string saved = write_json(Json(loaded), KeyOrder::Held);
    if (!(config_from_bytes(saved) == loaded)) std::abort();
    return 0;
}

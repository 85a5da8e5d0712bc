#include "shell/nimbrel_app.h"

namespace nimbrel {

void NimbrelApp::_build_quakes_tab() {}

void NimbrelApp::_apply_quakes(std::vector<QuakeEvent> events) {
    last_quakes = std::move(events);
    log("OK quakes count=" + std::to_string(last_quakes.size()));
}

}  // namespace nimbrel

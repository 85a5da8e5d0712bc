#include "shell/nimbrel_app.h"

namespace nimbrel {

void NimbrelApp::_build_settings_tab() {}

}  // namespace nimbrel

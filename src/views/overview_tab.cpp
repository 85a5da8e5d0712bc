#include "shell/nimbrel_app.h"

namespace nimbrel {

// The Overview tab's cards come with the overview view; the page stands empty until then.
void NimbrelApp::_build_overview_tab() {}

}  // namespace nimbrel

#include "foundation/number_text.h"
#include "shell/nimbrel_app.h"

namespace nimbrel {

void NimbrelApp::_build_weather_tab() {}

void NimbrelApp::_apply_weather(WeatherSnapshot snapshot) {
    last_weather = std::move(snapshot);
    log("OK weather tempC=" + plain_text(last_weather->temperature_c) + " windKmh=" +
        plain_text(last_weather->windspeed_kmh) + " code=" + plain_text(last_weather->weathercode));
}

}  // namespace nimbrel

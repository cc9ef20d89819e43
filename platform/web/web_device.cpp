// The page's device services: navigator.vibrate, and links in a new tab.
#include <emscripten.h>

#include <memory>
#include <string>

#include "platform/services/device.h"
#include "platform/web/web_backend.h"

namespace platform {
namespace {

EM_JS(void, quellix_web_vibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});

// noopener: the game's page stays out of reach of the page it opens.
EM_JS(int, quellix_web_open_url, (const char* address), {
    window.open(UTF8ToString(address), "_blank", "noopener");
    return 1;
});

}  // namespace

void RegisterWebPlatform() {
    Backends::Register(BackendKind::Window, [] { return std::make_unique<WebBackend>(); });
    Device::SetVibrator([](int milliseconds) { quellix_web_vibrate(milliseconds); });
    Device::SetUrlOpener([](const std::string& address) { return quellix_web_open_url(address.c_str()) != 0; });
}

}  // namespace platform

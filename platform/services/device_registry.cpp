/*
 * Hooks the device services into start-up: the safe-area option is checked first, and a refusal
 * ends the hook with an error before the preview or URL opener is set.
 */
#include "platform/services/device_registry.h"

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/services/device.h"
#include "platform/services/safe_area_preview.h"

namespace platform {

void RegisterDevice() {
    App::AddStartupHook([](const AppOptions& options, std::string& error) {
        std::string why;
        if (!Device::SetSafeAreaOverride(options.safeArea, &why)) {
            error = "--safe-area: " + why + ", got '" + options.safeArea + "'";
            return false;
        }
        if (!options.safeArea.empty()) SafeAreaPreview::Register();
        // Reports success, so the hand-over counts as done although no browser starts.
        if (options.backend != BackendKind::Window)
            Device::SetUrlOpener([](const std::string& url) {
                Log::Info("No browser in a run without a window; would open " + url);
                return true;
            });
        return true;
    });
}

}  // namespace platform

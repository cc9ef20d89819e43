/*
 * Hands the configured address to the device when the button is clicked; an empty one is logged as
 * an error and goes no further.
 */
#include "game/settings/privacy_policy.h"

#include "platform/core/log.h"
#include "platform/services/device.h"
#include "platform/services/services_system.h"
#include "platform/services/settings_file.h"

void PrivacyPolicy::OnButtonClicked() {
    const std::string& address = platform::ServicesSystem::Settings().privacyPolicyUrl;
    if (address.empty()) {
        platform::Log::Error("PrivacyPolicy: assets/settings/game.json gives no \"privacyPolicyUrl\"");
        return;
    }
    platform::Device::OpenUrl(address);
}

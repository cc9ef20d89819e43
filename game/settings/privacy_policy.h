#pragma once
// PrivacyPolicy: a button that opens the privacy page in the system browser.
// The address is the "privacyPolicyUrl" setting of assets/settings/game.json.
#include "platform/core/component.h"

class PrivacyPolicy : public platform::Component {
public:
    // Opens the page; a missing or refused address is logged and nothing opens.
    void OnButtonClicked();
};

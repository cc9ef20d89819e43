#pragma once
// DontDestroyOnLoad: before its first frame, makes its own object persist
// across scene loads.
#include "platform/core/component.h"

namespace Orvane::Core::Miscs {

class DontDestroyOnLoad : public platform::Component {
public:
    void Start() override;
};

}  // namespace Orvane::Core::Miscs

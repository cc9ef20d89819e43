#pragma once
// DontDestroyOnLoad: before its first frame, makes its own object persist
// across scene loads.
#include "platform/core/component.h"
#include "toolkit/core/miscs/miscs.h"

namespace Orvane::Miscs {

class DontDestroyOnLoad : public platform::Component {
public:
    void Start() override;
};

}  // namespace Orvane::Miscs

#include "toolkit/debug/template_copy.h"

#include <stdexcept>

#include "platform/scene/instantiate.h"

namespace Orvane::DebugTools {

platform::GameObject* CopyTemplate(const std::string& prefabPath, platform::Transform& parent) {
    platform::GameObject* copy = platform::Instantiate(prefabPath, &parent);
    // Instantiate has logged the file's fault; the caller must not go on without its copy.
    if (!copy) throw std::runtime_error("cannot copy the template " + prefabPath);
    return copy;
}

}  // namespace Orvane::DebugTools

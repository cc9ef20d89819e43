/*
 * Keeps one factory per back end kind, where a later registration replaces an earlier one.
 */
#include "platform/app/backend.h"

#include <map>

namespace platform {
namespace {
std::map<BackendKind, BackendFactory>& Factories() {
    static std::map<BackendKind, BackendFactory> f;
    return f;
}
}  // namespace

void Backends::Register(BackendKind kind, BackendFactory factory) { Factories()[kind] = std::move(factory); }

// Headless needs no registration and is built directly. A kind that nobody registered gives null,
// which the caller has to check.
std::unique_ptr<Backend> Backends::Create(BackendKind kind) {
    if (kind == BackendKind::Headless) return std::make_unique<HeadlessBackend>();
    auto it = Factories().find(kind);
    return it == Factories().end() ? nullptr : it->second();
}

bool HeadlessBackend::Init(const AppOptions& options, std::string&) {
    _dt = options.dt;
    _width = options.width;
    _height = options.height;
    return true;
}

bool HeadlessBackend::PollEvents() { return true; }

}  // namespace platform

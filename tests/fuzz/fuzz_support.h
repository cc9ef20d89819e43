#pragma once
// Shared set-up of the fuzz harnesses: the asset root, silent logs and, once,
// every engine and game component, as the game registers them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/core/game_registry.h"
#include "platform/core/assets.h"
#include "platform/core/event_stream.h"
#include "platform/core/log.h"

namespace fuzz {

inline void Init() {
    static const bool done = [] {
        platform::Assets::SetRoot(QUELLIX_SOURCE_DIR);
        platform::Log::SetEchoToStderr(false);
        platform::EventStream::SetCapture(false);
        RegisterGame();
        return true;
    }();
    (void)done;
    platform::Log::Clear();  // entries are kept for tests; never let them pile up
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz

/*
 * Loads a file into a string in one read and reports failure through the return value and an error
 * message.
 */
#include "platform/render/render_files.h"

#include <SDL2/SDL_rwops.h>

namespace platform::render_detail {

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        error = "cannot open '" + path + "'";
        return false;
    }
    const Sint64 size = SDL_RWsize(file);
    text.assign(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    // With an item size of 1, the result is a byte count that can be compared with the size below;
    // a short read counts as failure.
    const size_t read = size > 0 ? SDL_RWread(file, text.data(), 1, text.size()) : 0;
    SDL_RWclose(file);
    if (read != text.size()) {
        error = "cannot read '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace platform::render_detail

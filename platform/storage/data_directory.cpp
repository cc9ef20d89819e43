/*
 * Chooses the folder for the game's files, creates it and names the database file inside it.
 */
#include "platform/storage/data_directory.h"

#include "platform/core/log.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace platform {

std::string ResolveDataDirectory(std::string_view overrideDir) {
    std::string dir(overrideDir);
    if (dir.empty()) {
        if (char* pref = SDL_GetPrefPath("Quellix", "Quellix")) {
            dir = pref;
            // SDL allocates the returned path and leaves it to the caller to free.
            SDL_free(pref);
        } else {
            Log::Warning(std::string("Data directory: no preference path (") + SDL_GetError() +
                         "); using the current folder");
            dir = ".";
        }
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The path is returned even after a failure, so callers must still handle a folder that cannot
    // be used.
    if (ec) Log::Error("Data directory: cannot create " + dir + ": " + ec.message());
    return dir;
}

std::string DatabaseFile(std::string_view dataDir) {
    return std::string(dataDir) + "/quellix.db";
}

}  // namespace platform

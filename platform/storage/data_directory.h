#pragma once
// Where the game keeps its files on this device.
#include <string>
#include <string_view>

namespace platform {

// `overrideDir` (from --data-dir) when not empty, else SDL's preference path
// for Quellix; the folder is created when missing. No trailing slash.
std::string ResolveDataDirectory(std::string_view overrideDir = {});

// The game's database file inside `dataDir`: <dataDir>/quellix.db.
std::string DatabaseFile(std::string_view dataDir);

}  // namespace platform

#pragma once
// Assets: files under the asset root ("assets/…" paths), read through SDL's
// file layer so the same code reads an Android package.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

// The largest file of each kind the game reads; anything bigger is refused
// before it is read.
enum class FileKind { Json, Text, Image, Sound };
std::size_t MaxFileBytes(FileKind kind);  // JSON and text 16 MiB, images 32 MiB, sounds 64 MiB

class Assets {
public:
    // The folder that holds "assets/"; found at start-up (see FindRoot).
    static void SetRoot(std::string root);
    static const std::string& Root();
    // Looks beside the working directory, the executable and the source tree.
    static void FindRoot(const char* argv0);
    // Absolute or root-relative path of an asset path.
    static std::string Resolve(const std::string& path);

    // Paths named inside data files (prefabs, sprites, sounds) must resolve
    // inside the asset root or a folder allowed here (the folder of a scene
    // given on the command line, test folders). "" when `path` may be read,
    // else why not.
    static void AllowFolder(const std::string& folder);
    static std::string CheckConfined(const std::string& path);

    // The whole file, or nullopt with `error` set. Anything that is not a
    // regular file, or is larger than its kind allows, is refused unread.
    static std::optional<std::string> ReadText(const std::string& path, std::string* error = nullptr,
                                               FileKind kind = FileKind::Text);
    static std::optional<std::vector<unsigned char>> ReadBytes(const std::string& path, FileKind kind,
                                                               std::string* error = nullptr);
    // Parsed JSON (see ParseJson), or nullopt with `error` naming the file and the problem.
    static std::optional<nlohmann::json> ReadJson(const std::string& path, std::string* error = nullptr);
};

// "" when the file at the file-system path `path` is a regular file no larger
// than `kind` allows (or is not on the file system at all, as in a package,
// which SDL then reads), else why not.
std::string CheckFile(const std::string& path, FileKind kind);
// A file named by the user (command line), read as given with the same checks.
std::optional<std::string> ReadFileText(const std::string& path, FileKind kind, std::string* error = nullptr);

}  // namespace platform

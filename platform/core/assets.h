#pragma once
// Assets: files under the asset root ("assets/…" paths), read through SDL's
// file layer so the same code reads an Android package.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class Assets {
public:
    // The folder that holds "assets/"; found at start-up (see FindRoot).
    static void SetRoot(std::string root);
    static const std::string& Root();
    // Looks beside the working directory, the executable and the source tree.
    static void FindRoot(const char* argv0);
    // Absolute or root-relative path of an asset path.
    static std::string Resolve(const std::string& path);

    // The whole file, or nullopt with `error` set.
    static std::optional<std::string> ReadText(const std::string& path, std::string* error = nullptr);
    // Parsed JSON, or nullopt with `error` naming the file and the problem.
    static std::optional<nlohmann::json> ReadJson(const std::string& path, std::string* error = nullptr);
};

}  // namespace platform

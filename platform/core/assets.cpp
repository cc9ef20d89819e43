#include "platform/core/assets.h"

#include <SDL.h>

#include <filesystem>
#include <nlohmann/json.hpp>

namespace platform {
namespace {
std::string g_root = ".";
}

void Assets::SetRoot(std::string root) { g_root = std::move(root); }
const std::string& Assets::Root() { return g_root; }

void Assets::FindRoot(const char* argv0) {
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates{fs::current_path()};
    if (argv0) {
        std::error_code ec;
        fs::path exe = fs::canonical(fs::path(argv0), ec);
        if (!ec) {
            candidates.push_back(exe.parent_path());
            candidates.push_back(exe.parent_path().parent_path());
        }
    }
#ifdef QUELLIX_SOURCE_ROOT
    candidates.push_back(QUELLIX_SOURCE_ROOT);
#endif
    for (auto& c : candidates) {
        std::error_code ec;
        if (fs::exists(c / "assets" / "build.json", ec)) {
            g_root = c.string();
            return;
        }
    }
}

std::string Assets::Resolve(const std::string& path) {
    if (path.empty() || path[0] == '/' || g_root == ".") return path;
    return g_root + "/" + path;
}

std::optional<std::string> Assets::ReadText(const std::string& path, std::string* error) {
    SDL_RWops* rw = SDL_RWFromFile(Resolve(path).c_str(), "rb");
    if (!rw) {
        if (error) *error = "cannot open file";
        return std::nullopt;
    }
    std::string data;
    char buffer[16384];
    size_t n;
    while ((n = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0) data.append(buffer, n);
    SDL_RWclose(rw);
    return data;
}

std::optional<nlohmann::json> Assets::ReadJson(const std::string& path, std::string* error) {
    std::string err;
    auto text = ReadText(path, &err);
    if (!text) {
        if (error) *error = path + ": " + err;
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        if (error) *error = path + ": malformed JSON (" + e.what() + ")";
        return std::nullopt;
    }
}

}  // namespace platform

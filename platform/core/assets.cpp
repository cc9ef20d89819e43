/*
 * Turns asset paths into file-system paths under one process-wide root and reads whole files with
 * a size limit per kind. A read resolves the path, lets CheckFile judge it by stat, then pulls the
 * bytes through SDL, where the limit is enforced again. FindRoot or SetRoot should run before
 * relative paths are read, since until then they are taken from the working directory.
 * CheckConfined is a separate question that the readers do not ask, so callers put it first for
 * paths found in data files.
 */
#include "platform/core/assets.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/json_reader.h"

namespace platform {
namespace fs = std::filesystem;
namespace {
std::string g_root = ".";
std::vector<fs::path> g_allowed;

std::string Megabytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// `inner` is `outer` or lies below it (both absolute and normal).
bool IsInside(const fs::path& inner, const fs::path& outer) {
    // Compares whole path components, not characters, so "/game/assets2" is not inside
    // "/game/assets".
    auto o = outer.begin(), i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // the trailing "" of "dir/"
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

// Reads through SDL at most `limit` + 1 bytes, so even a file that grows or
// lies about its size cannot make the read unbounded.
template <class Buffer>
bool ReadAll(const std::string& resolved, std::size_t limit, Buffer& out, std::string* error) {
    SDL_RWops* rw = SDL_RWFromFile(resolved.c_str(), "rb");
    if (!rw) {
        if (error) *error = "cannot open file";
        return false;
    }
    char buffer[16384];
    size_t n;
    while ((n = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0) {
        // Tested before the bytes are appended, so the buffer never grows past the limit; a file
        // of exactly the limit is accepted.
        if (out.size() + n > limit) {
            SDL_RWclose(rw);
            if (error) *error = "larger than the " + Megabytes(limit) + " a file of this kind may be";
            return false;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    SDL_RWclose(rw);
    return true;
}
}  // namespace

std::size_t MaxFileBytes(FileKind kind) {
    switch (kind) {
        case FileKind::Json:
        case FileKind::Text: return std::size_t(16) << 20;
        case FileKind::Image: return std::size_t(32) << 20;
        case FileKind::Sound: return std::size_t(64) << 20;
    }
    return std::size_t(16) << 20;
}

std::string CheckFile(const std::string& path, FileKind kind) {
    struct stat st {};
    // A missing file is no error here, because it may exist only inside a package that SDL can
    // open; if it does not, ReadAll reports it.
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? "" : std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
    if (!S_ISREG(st.st_mode)) return "is not a regular file";
    if (static_cast<std::size_t>(st.st_size) > MaxFileBytes(kind))
        return "larger than the " + Megabytes(MaxFileBytes(kind)) + " a file of this kind may be";
    return "";
}

void Assets::SetRoot(std::string root) { g_root = std::move(root); }
const std::string& Assets::Root() { return g_root; }

void Assets::FindRoot(const char* argv0) {
    // Order matters, as the first candidate holding assets/build.json wins. For an executable
    // /game/build/run these are the working directory, /game/build, /game and then the source tree
    // if one is compiled in. With no match the root stays as it was.
    std::vector<fs::path> candidates{fs::current_path()};
    if (argv0) {
        std::error_code ec;
        fs::path exe = fs::canonical(fs::path(argv0), ec);
        // Fails when argv0 names no existing file, such as a bare command found through PATH; the
        // executable's folders are then left out.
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
    // With root "/game", "assets/a.json" becomes "/game/assets/a.json". Absolute paths pass
    // unchanged.
    if (path.empty() || path[0] == '/' || g_root == ".") return path;
    return g_root + "/" + path;
}

void Assets::AllowFolder(const std::string& folder) {
    std::error_code ec;
    // Stored absolute and normal, the form IsInside needs and in which duplicates can be found by
    // comparing.
    fs::path p = fs::absolute(folder, ec).lexically_normal();
    if (!ec && std::find(g_allowed.begin(), g_allowed.end(), p) == g_allowed.end()) g_allowed.push_back(p);
}

std::string Assets::CheckConfined(const std::string& path) {
    if (path.empty()) return "empty path";
    // Judged on the path as written ("..", absolute paths); links the
    // developer placed inside the asset folder are followed as usual.
    std::error_code ec;
    // Normalising removes ".." before the comparison: with root "/game", "assets/../x" becomes
    // "/game/x" and passes, while "assets/../../x" becomes "/x" and is refused unless an allowed
    // folder holds it.
    fs::path target = fs::absolute(Resolve(path), ec).lexically_normal();
    if (ec) return "cannot resolve the path (" + ec.message() + ")";
    fs::path root = fs::absolute(g_root, ec).lexically_normal();
    if (!ec && IsInside(target, root)) return "";
    for (auto& allowed : g_allowed)
        if (IsInside(target, allowed)) return "";
    return "lies outside the asset folder";
}

std::optional<std::string> Assets::ReadText(const std::string& path, std::string* error, FileKind kind) {
    return ReadFileText(Resolve(path), kind, error);
}

std::optional<std::string> ReadFileText(const std::string& resolved, FileKind kind, std::string* error) {
    if (std::string bad = CheckFile(resolved, kind); !bad.empty()) {
        if (error) *error = bad;
        return std::nullopt;
    }
    std::string data;
    // The limit is applied again because CheckFile lets files it cannot find through unmeasured,
    // and a size may change after stat.
    if (!ReadAll(resolved, MaxFileBytes(kind), data, error)) return std::nullopt;
    return data;
}

std::optional<std::vector<unsigned char>> Assets::ReadBytes(const std::string& path, FileKind kind,
                                                            std::string* error) {
    const std::string resolved = Resolve(path);
    if (std::string bad = CheckFile(resolved, kind); !bad.empty()) {
        if (error) *error = bad;
        return std::nullopt;
    }
    std::vector<unsigned char> data;
    if (!ReadAll(resolved, MaxFileBytes(kind), data, error)) return std::nullopt;
    return data;
}

std::optional<nlohmann::json> Assets::ReadJson(const std::string& path, std::string* error) {
    std::string err;
    // Read errors do not name the file, so the path is added below; ParseJson is given the path
    // itself.
    auto text = ReadText(path, &err, FileKind::Json);
    if (!text) {
        if (error) *error = path + ": " + err;
        return std::nullopt;
    }
    return ParseJson(*text, path, error);
}

}  // namespace platform

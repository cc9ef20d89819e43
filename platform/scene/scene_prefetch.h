#pragma once
// ScenePrefetch: reads and parses a scene file on a worker thread ahead of its
// load, so the frame that builds the scene does not also parse it. Building
// takes the parsed document (waiting for it if the worker is not done), so a
// load plays out on the same frames whether or not it was prefetched.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class ScenePrefetch {
public:
    // Starts reading `path` (as Assets::ReadJson names it); again for a path already started does nothing.
    static void Start(const std::string& path);
    // True when `path` was prefetched: `doc` is its document, or empty with `error` set.
    // The prefetch is used up; the next build of that path reads the file again.
    // A document already read and checked (a level file reloaded while it
    // plays): the next build of `path` takes it, so it builds what was checked.
    static void Offer(const std::string& path, nlohmann::json doc);
    static bool Take(const std::string& path, std::optional<nlohmann::json>& doc, std::string& error);
    static bool Pending(const std::string& path);
    // True when `path` was prefetched and its document can be taken without waiting.
    static bool Ready(const std::string& path);
    static void Clear();  // waits for running workers and drops their documents
};

}  // namespace platform

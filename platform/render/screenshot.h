#pragma once
// Reading the frame back and writing PNG files, plus the `--screenshot
// FRAME:PATH.png` requests (repeatable) that the app checks every frame.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// RGBA8 pixels, top row first (as in an image file).
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool Empty() const { return width <= 0 || height <= 0; }
    // The pixel at screen position (x, y): x right, y up from the bottom row.
    glm::u8vec4 At(int x, int y) const;
};

class Screenshot {
public:
    // A rectangle of the current framebuffer (x, y from the bottom-left); empty
    // without a GL context. Alpha is forced to opaque.
    static PixelImage ReadPixels(int x, int y, int width, int height);
    static PixelImage ReadFramebuffer(glm::ivec2 size);
    // False with a logged error naming the path when it cannot be written.
    static bool WritePng(const std::string& path, const PixelImage& image);
    // ReadFramebuffer + WritePng; logs "Screenshot: wrote PATH (WxH)".
    static bool Capture(const std::string& path, glm::ivec2 size);
};

struct ScreenshotRequest {
    long long frame = 0;
    std::string path;
};

class ScreenshotRequests {
public:
    // Parses "FRAME:PATH.png" (frame >= 0, a path ending in .png); false and `error` otherwise.
    static bool Parse(std::string_view argument, ScreenshotRequest& request, std::string& error);
    // Adds a parsed argument; false (and a logged error) for a malformed one.
    bool Add(std::string_view argument);
    void Add(ScreenshotRequest request) { _requests.push_back(std::move(request)); }
    // Removes and returns the paths requested for `frame`.
    std::vector<std::string> TakeDue(long long frame);
    bool Empty() const { return _requests.empty(); }
    long long LastFrame() const;  // the highest requested frame, -1 when none
    const std::vector<ScreenshotRequest>& Pending() const { return _requests; }
    // Paths taken that could not be written (the error is logged).
    void NoteFailed(std::string path) { _failed.push_back(std::move(path)); }
    const std::vector<std::string>& Failed() const { return _failed; }
    void Clear() { _requests.clear(), _failed.clear(); }

private:
    std::vector<ScreenshotRequest> _requests;
    std::vector<std::string> _failed;
};

}  // namespace platform

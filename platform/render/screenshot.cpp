/*
 * Reads pixels back from the GL framebuffer, turns them into a top-row-first opaque image and
 * writes it as a PNG, and keeps a list of captures asked for by frame number. Capture chains the
 * read and the write; a failed read travels on as an empty image, which WritePng reports. The
 * request half touches no GL: Parse checks the text, Add stores it, and TakeDue hands out the
 * paths for a frame.
 */
#include "platform/render/screenshot.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/core/log.h"
#include "platform/render/gl.h"

namespace platform {

namespace render_detail {
bool WritePngFile(const std::string& path, int width, int height, const unsigned char* rgba, std::string* why);
}

// Flips y, since rows are stored top first but callers count from the bottom. In a 3x4 image, (1,
// 0) gives (3 * 3 + 1) * 4 = byte 40, in the last row. Positions outside give transparent black.
glm::u8vec4 PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    const size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

PixelImage Screenshot::ReadPixels(int x, int y, int width, int height) {
    PixelImage image;
    if (!render_detail::HasCurrentGlContext() || width <= 0 || height <= 0) return image;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    // The buffer has no room for row padding, so rows must be packed tightly. This GL state stays
    // set after the call.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // The size is still 0x0 here, so a failed read comes back as an empty image.
    if (!render_detail::CheckGlErrors("reading pixels")) return image;
    // GL rows start at the bottom; image rows start at the top.
    image.width = width;
    image.height = height;
    image.rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int r = 0; r < height; ++r)
        std::memcpy(&image.rgba[r * row], &bottomUp[(height - 1 - r) * row], row);
    // Blending can leave alpha below 255 in the framebuffer, which would make the PNG see-through.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

PixelImage Screenshot::ReadFramebuffer(glm::ivec2 size) { return ReadPixels(0, 0, size.x, size.y); }

bool Screenshot::WritePng(const std::string& path, const PixelImage& image) {
    if (image.Empty()) {
        Log::Error("Screenshot: nothing to write to '" + path + "' (no frame was read)");
        return false;
    }
    std::string why;
    if (!render_detail::WritePngFile(path, image.width, image.height, image.rgba.data(), &why)) {
        Log::Error("Screenshot: cannot write '" + path + "': " + why);
        return false;
    }
    return true;
}

bool Screenshot::Capture(const std::string& path, glm::ivec2 size) {
    const PixelImage image = ReadFramebuffer(size);
    if (!WritePng(path, image)) return false;
    Log::Info("Screenshot: wrote " + path + " (" + std::to_string(image.width) + "x" +
              std::to_string(image.height) + ")");
    return true;
}

bool ScreenshotRequests::Parse(std::string_view argument, ScreenshotRequest& request, std::string& error) {
    // The first colon splits, so a path may hold more: "120:C:/a.png" gives frame 120 and
    // "C:/a.png".
    const auto colon = argument.find(':');
    if (colon == std::string_view::npos) {
        error = "--screenshot needs FRAME:PATH.png, got '" + std::string(argument) + "'";
        return false;
    }
    long long frame = -1;
    const auto parsed = std::from_chars(argument.data(), argument.data() + colon, frame);
    // Checking where parsing stopped rejects trailing text such as "12x"; an overflowing number
    // fails through ec.
    if (parsed.ec != std::errc() || parsed.ptr != argument.data() + colon || frame < 0) {
        error = "--screenshot frame must be a whole number >= 0, got '" + std::string(argument.substr(0, colon)) + "'";
        return false;
    }
    const std::string path(argument.substr(colon + 1));
    // The size must exceed 4, so a bare ".png" is refused; the ending matches in either case.
    const bool png = path.size() > 4 && std::equal(path.end() - 4, path.end(), ".png", [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
    if (!png) {
        error = "--screenshot path must end in .png, got '" + path + "'";
        return false;
    }
    request = {frame, path};
    return true;
}

bool ScreenshotRequests::Add(std::string_view argument) {
    ScreenshotRequest request;
    std::string error;
    if (!Parse(argument, request, error)) {
        Log::Error(error);
        return false;
    }
    Add(std::move(request));
    return true;
}

// The match is exact: a request whose frame passes without a call stays pending. Several paths for
// one frame come back in the order they were added.
std::vector<std::string> ScreenshotRequests::TakeDue(long long frame) {
    std::vector<std::string> due;
    std::erase_if(_requests, [&](const ScreenshotRequest& r) {
        if (r.frame != frame) return false;
        due.push_back(r.path);
        return true;
    });
    return due;
}

long long ScreenshotRequests::LastFrame() const {
    long long last = -1;
    for (const auto& r : _requests) last = std::max(last, r.frame);
    return last;
}

}  // namespace platform

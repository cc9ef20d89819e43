// The one place the render unit compiles the stb code it uses. The image writer
// is static so it cannot collide with another unit that also compiles it.
#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace platform::render_detail {

namespace {
struct PngFile {
    std::FILE* file;
    bool failed = false;
};
void WriteChunk(void* context, void* data, int size) {
    auto* out = static_cast<PngFile*>(context);
    if (!out->failed && std::fwrite(data, 1, static_cast<size_t>(size), out->file) != static_cast<size_t>(size))
        out->failed = true;
}
}  // namespace

// The static writer is only reachable from here. stbi_write_png ignores what
// fwrite and fclose say, so a full disk would pass for a picture written.
bool WritePngFile(const std::string& path, int width, int height, const unsigned char* rgba, std::string* why) {
    PngFile out{std::fopen(path.c_str(), "wb")};
    if (!out.file) {
        if (why) *why = std::strerror(errno);
        return false;
    }
    const bool encoded = stbi_write_png_to_func(WriteChunk, &out, width, height, 4, rgba, width * 4) != 0;
    int error = out.failed ? errno : 0;
    if (std::fclose(out.file) != 0 && !error) error = errno;
    if (encoded && !error) return true;
    if (why) *why = encoded ? std::strerror(error) : "the picture could not be encoded";
    return false;
}

}  // namespace platform::render_detail

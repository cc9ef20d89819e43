// The one place the render unit compiles the stb code it uses. The image writer
// is static so it cannot collide with another unit that also compiles it.
#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <string>


namespace platform::render_detail {

// The static writer is only reachable from here.
bool WritePngFile(const std::string& path, int width, int height, const unsigned char* rgba) {
    return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

}  // namespace platform::render_detail

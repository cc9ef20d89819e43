#pragma once
// Internal: a linked GLSL ES program. Users look their uniform locations up
// once after Build and keep them; nothing asks GL for a location per draw.
#include <string>
#include <string_view>

#include "platform/render/gl.h"

namespace platform::render_detail {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure `error` holds the compiler's log.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const { glUseProgram(_program); }
    GLuint Id() const { return _program; }

private:
    GLuint _program = 0;
};

}  // namespace platform::render_detail

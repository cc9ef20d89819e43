#pragma once
// Internal: a linked GLSL ES program with cached uniform locations.
#include <string>
#include <string_view>
#include <unordered_map>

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
    // -1 when the program has no such active uniform.
    GLint Uniform(const std::string& name);

private:
    GLuint _program = 0;
    std::unordered_map<std::string, GLint> _uniforms;
};

}  // namespace platform::render_detail

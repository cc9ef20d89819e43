/*
 * Turns a vertex and a fragment source into one linked program that the object owns and deletes.
 * Build compiles each stage through Compile, links them, and on failure frees what it made so far
 * and reports the shader's name, the stage and the driver's log. It needs a current context.
 */
#include "platform/render/gl_program.h"

#include <vector>

namespace platform::render_detail {

namespace {
// Returns the shader, or 0 with `log` filled; `log` is left alone on success.
GLuint Compile(GLenum type, const char* source, std::string& log) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra byte keeps the text terminated even when the driver reports a log length of 0.
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    log = text.data();
    glDeleteShader(shader);
    return 0;
}
}  // namespace

GlProgram::~GlProgram() {
    if (_program && HasCurrentGlContext()) glDeleteProgram(_program);
}

bool GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = "shader '" + std::string(name) + "' vertex stage: " + log;
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        glDeleteShader(vs);
        error = "shader '" + std::string(name) + "' fragment stage: " + log;
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program,
    // so this fits both outcomes of the link.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(_program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
        glGetProgramInfoLog(_program, length, nullptr, text.data());
        error = "shader '" + std::string(name) + "' link: " + text.data();
        glDeleteProgram(_program);
        // Back to 0, so the destructor does not delete the same name again.
        _program = 0;
        return false;
    }
    return true;
}

}  // namespace platform::render_detail

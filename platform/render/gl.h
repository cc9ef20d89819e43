#pragma once
// Internal to platform/render: the GL ES 3.0 API and small helpers. Never
// included from a public header.
#include <GLES3/gl3.h>
#include <string>

namespace platform::render_detail {

// True while a GL context is current on this thread.
bool HasCurrentGlContext();
// Logs (once per `where`) any pending GL errors; true when there were none.
bool CheckGlErrors(const char* where);

}  // namespace platform::render_detail

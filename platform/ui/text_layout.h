#pragma once
// Text layout: rich-text runs into lines (wrapping at spaces, breaking words
// that are wider than the box), aligned in a rectangle, as glyph quads.
// Sizes and rectangles are in canvas units; glyphs are rasterised at
// fontSize x canvas scale pixels so they stay sharp on any screen.
#include <glm/vec4.hpp>
#include <string_view>

#include "platform/ui/draw_list.h"
#include "platform/ui/rect_math.h"

namespace platform {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
    float fontSize = 32.0f;          // em size in canvas units
    bool bold = false;               // the whole label bold (runs may add bold)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;                // false: lines run past the box's sides
    float lineSpacing = 1.0f;        // multiplies the font's line height
    bool richText = true;            // false: tags show as typed
    glm::vec4 color{0.2f, 0.2f, 0.2f, 1.0f};
};

// Appends the glyph quads of `text` laid into `rect`, mapped to screen pixels by
// `toScreen`; `opacity` multiplies every alpha. Returns the number of lines.
int BuildText(std::string_view text, const TextStyle& style, const UiRect& rect, const UiMapping& toScreen,
              float canvasScale, float opacity, DrawList& out);

// The size the text wants in canvas units, wrapped at `wrapWidth` when that is > 0.
glm::vec2 PreferredTextSize(std::string_view text, const TextStyle& style, float canvasScale, float wrapWidth = 0.0f);

// x offset of the caret after `charIndex` characters (code points, tags excluded)
// on a single unwrapped line, in canvas units.
float CaretOffset(std::string_view plainText, const TextStyle& style, float canvasScale, size_t charIndex);

}  // namespace platform

/*
 * Draws a label by turning its text and style into quads, which are kept until an input changes.
 * Style gathers the settings for both BuildMesh and PreferredSize, so measuring and drawing agree
 * on them. BuildMesh compares its inputs with the cached ones, rebuilds on a difference and then
 * appends the cached quads to the output.
 */
#include "platform/ui/text.h"

#include "platform/scene/field_visitor.h"
#include "platform/ui/rich_text.h"

namespace platform {

Text::Text() {
    _color = Color(0.2f, 0.2f, 0.2f, 1.0f);
    _raycastTarget = false;
}

std::string Text::ShownText() const { return _richText ? StripRichText(_text) : _text; }

TextStyle Text::Style() const {
    TextStyle s;
    s.fontSize = _fontSize;
    s.bold = _fontStyle == FontStyle::Bold;
    s.alignment = _alignment;
    s.wrap = _wrap;
    s.lineSpacing = _lineSpacing;
    s.richText = _richText;
    // The tint is folded into the colour, so a new tint also causes a rebuild in BuildMesh.
    s.color = _color.ToVec4() * _tint;
    return s;
}

namespace {
// A field that Style starts to fill must be compared here too, or changing it would leave the old
// quads in use.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.fontSize == b.fontSize && a.bold == b.bold && a.alignment == b.alignment && a.wrap == b.wrap &&
           a.lineSpacing == b.lineSpacing && a.richText == b.richText && a.color == b.color;
}
bool SameMapping(const UiMapping& a, const UiMapping& b) { return a.scale == b.scale && a.offset == b.offset; }
}  // namespace

void Text::BuildMesh(const UiDrawContext& ctx, DrawList& out) {
    TextStyle style = Style();
    Cache& c = _cache;
    if (!c.valid || c.text != _text || !SameStyle(c.style, style) || !(c.rect == ctx.rect) ||
        !SameMapping(c.toScreen, ctx.toScreen) || c.canvasScale != ctx.canvasScale || c.opacity != ctx.opacity) {
        c.quads.Clear();
        // Each argument that affects the quads needs a copy in the cache and a place in the test
        // above.
        BuildText(_text, style, ctx.rect, ctx.toScreen, ctx.canvasScale, ctx.opacity, c.quads);
        c.text = _text;
        c.style = style;
        c.rect = ctx.rect;
        c.toScreen = ctx.toScreen;
        c.canvasScale = ctx.canvasScale;
        c.opacity = ctx.opacity;
        c.valid = true;
    }
    out.Append(c.quads);
}

glm::vec2 Text::PreferredSize(float canvasScale, float widthHint) {
    // The width hint counts only for wrapping text; otherwise 0 is passed in its place.
    return PreferredTextSize(_text, Style(), canvasScale, _wrap ? widthHint : 0.0f);
}

void Text::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v("_text", _text);
    v("_fontSize", _fontSize, FieldRange::Between(1, 512));
    v("_fontStyle", _fontStyle);
    v("_alignment", _alignment);
    v("_wrap", _wrap);
    v("_lineSpacing", _lineSpacing);
    v("_richText", _richText);
}

}  // namespace platform

#pragma once
// Text: a label in DejaVu Sans (regular or bold), with size, alignment,
// wrapping, colour and rich-text tags (<b>, <color=…>). Does not take
// presses unless its raycast-target flag is set.
#include "platform/core/changes.h"
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_enums.h"

namespace platform {

class Text : public Graphic {
public:
    Text();
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { Changes::Set(_text, std::move(text)); }
    // The characters a reader sees (tags removed when rich text is on).
    std::string ShownText() const;
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { Changes::Set(_fontSize, size); }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { Changes::Set(_alignment, a); }
    bool RichText() const { return _richText; }
    void SetRichText(bool on) { Changes::Set(_richText, on); }
    TextStyle Style() const;

    // The style it is drawn with in `rect`: with _shrinkToFit, the font shrinks (down to
    // half its size) until the text fits the box and no word is wider than it.
    TextStyle FittedStyle(const UiRect& rect, float canvasScale) const;
    bool ShrinkToFit() const { return _shrinkToFit; }
    void BuildMesh(const UiDrawContext& ctx, DrawList& out) override;
    glm::vec2 PreferredSize(float canvasScale, float widthHint) override;
    void VisitFields(FieldVisitor& v) override;

private:
    std::string _text;
    float _fontSize = 32.0f;
    FontStyle _fontStyle = FontStyle::Normal;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    float _lineSpacing = 1.0f;
    bool _richText = true;
    bool _shrinkToFit = false;

    // Glyph quads of the last build, reused while nothing changed.
    struct Cache {
        std::string text;
        TextStyle style;
        UiRect rect;
        UiMapping toScreen;
        float canvasScale = 0, opacity = 0;
        DrawList quads;
        bool valid = false;
    } _cache;
};

}  // namespace platform

#pragma once
// Image: a sprite (a PNG under assets/) or a plain colour, drawn simple,
// nine-slice (borders in sprite pixels) or filled (horizontal, vertical or
// radial 360, by a fill fraction).
#include "platform/core/changes.h"
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/image_mesh.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_enums.h"

namespace platform {

class Image : public Graphic {
public:
    const std::string& SpritePath() const { return _sprite; }
    void SetSprite(const std::string& assetPath);   // "" = plain colour
    ImageType Type() const { return _type; }
    void SetType(ImageType type) { Changes::Set(_type, type); }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);                // clamped to 0..1
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { Changes::Set(_fillMethod, method); }
    void SetFillOrigin(int origin) { Changes::Set(_fillOrigin, origin); }
    void SetFillClockwise(bool clockwise) { Changes::Set(_fillClockwise, clockwise); }
    // The loaded sprite; null for a plain image or a sprite that failed to load.
    const Sprite* GetSprite();

    void BuildMesh(const UiDrawContext& ctx, DrawList& out) override;
    glm::vec2 PreferredSize(float canvasScale, float widthHint) override;
    void VisitFields(FieldVisitor& v) override;

private:
    ImageStyle Style() const;

    std::string _sprite;
    glm::vec4 _spriteBorder{0.0f};  // left, bottom, right, top, sprite pixels
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
    bool _fillCenter = true;
    bool _preserveAspect = false;
    float _pixelsPerUnitMultiplier = 1.0f;

    std::string _loadedPath;
    Sprite _loaded;
};

}  // namespace platform

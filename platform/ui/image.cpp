/*
 * Turns an image's settings into geometry: the sprite is loaded when first asked for, the settings
 * are packed into an ImageStyle, and BuildImage appends the shapes. Drawing and layout both go
 * through GetSprite, so whichever runs first does the loading. Without a sprite the image draws as
 * plain colour and states no preferred size.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/changes.h"
#include "platform/scene/field_visitor.h"

namespace platform {

void Image::SetSprite(const std::string& assetPath) { Changes::Set(_sprite, assetPath); }

void Image::SetFillAmount(float amount) { Changes::Set(_fillAmount, std::clamp(amount, 0.0f, 1.0f)); }

const Sprite* Image::GetSprite() {
    if (_sprite.empty()) return nullptr;
    if (_sprite != _loadedPath) {
        // Recorded before the attempt, so a sprite that is rejected or fails to load is not tried
        // and logged again on every call, only after the path changes.
        _loadedPath = _sprite;
        if (std::string outside = Assets::CheckConfined(_sprite); !outside.empty()) {
            Log::Error("Image on '" + GetGameObject().HierarchyPath() + "': sprite \"" + _sprite + "\" " + outside);
            _loaded = Sprite{};
        } else {
            _loaded = Sprite::FromTexture(TextureCache::Load(Assets::Resolve(_sprite)), _spriteBorder);
        }
    }
    // Set on every call, because the border can change while the path stays the same and the
    // reload above is skipped.
    _loaded.border = _spriteBorder;
    return _loaded.Valid() ? &_loaded : nullptr;
}

ImageStyle Image::Style() const {
    ImageStyle s;
    s.type = _type;
    s.fillMethod = _fillMethod;
    s.fillOrigin = _fillOrigin;
    s.fillAmount = _fillAmount;
    s.fillClockwise = _fillClockwise;
    s.fillCenter = _fillCenter;
    s.pixelsPerUnitMultiplier = _pixelsPerUnitMultiplier;
    return s;
}

void Image::BuildMesh(const UiDrawContext& ctx, DrawList& out) {
    const Sprite* sprite = GetSprite();
    UiRect rect = ctx.rect;
    if (_preserveAspect && sprite && _type != ImageType::Sliced) {
        // Largest rectangle of the sprite's shape centred in the element.
        glm::vec2 size = rect.Size();
        float aspect = sprite->rect.z / sprite->rect.w;
        // A square sprite has aspect 1; in a 200 by 100 element 200 / 100 is 2, so height is the
        // limit and fit is 100 by 100.
        glm::vec2 fit = size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y) : glm::vec2(size.x, size.x / aspect);
        rect = {rect.Center() - fit * 0.5f, rect.Center() + fit * 0.5f};
    }
    BuildImage(sprite, Style(), rect, ctx.toScreen, DrawColor(ctx.opacity), out);
}

glm::vec2 Image::PreferredSize(float, float) {
    const Sprite* sprite = GetSprite();
    if (!sprite) return {-1.0f, -1.0f};
    // A 64 by 32 sprite with a multiplier of 2 asks for 32 by 16; zero or less counts as 1.
    float ppu = _pixelsPerUnitMultiplier > 0 ? _pixelsPerUnitMultiplier : 1.0f;
    return glm::vec2(sprite->rect.z, sprite->rect.w) / ppu;
}

void Image::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v("_sprite", _sprite);
    v("_spriteBorder", _spriteBorder);
    v("_type", _type);
    v("_fillMethod", _fillMethod);
    v("_fillOrigin", _fillOrigin);
    v("_fillAmount", _fillAmount);
    v("_fillClockwise", _fillClockwise);
    v("_fillCenter", _fillCenter);
    v("_preserveAspect", _preserveAspect);
    v("_pixelsPerUnitMultiplier", _pixelsPerUnitMultiplier);
}

}  // namespace platform

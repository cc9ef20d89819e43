#include "platform/ui/ui_batch.h"

namespace platform {

TextureHandle UiBatchSubmitter::HandleFor(const UiTexture* texture) {
    if (!texture || texture == WhiteTexture()) return _batch.White();
    Uploaded& u = _textures[texture->uid];
    if (u.handle && _batch.IsValid(u.handle)) {
        if (u.version != texture->version) {
            _batch.ReplaceTexture(u.handle, texture->width, texture->height, texture->rgba.data());
            u.version = texture->version;
        }
        return u.handle;
    }
    const TextureFormat format = texture->alphaOnly ? TextureFormat::Alpha : TextureFormat::Rgba;
    u.handle = _batch.CreateTexture(texture->width, texture->height, texture->rgba.data(), TextureFilter::Linear, format);
    u.version = texture->version;
    return u.handle;
}

void UiBatchSubmitter::Submit(const DrawList& list) {
    // Quads come in runs of one texture (a label's glyph page): its handle is looked up once a run.
    const UiTexture* texture = nullptr;
    TextureHandle handle;
    bool first = true;
    // Both sides use image-space uv (v down) per corner, bottom-left first.
    for (const UiQuad& q : list.Quads()) {
        if (first || q.texture != texture) {
            handle = HandleFor(q.texture);
            texture = q.texture;
            first = false;
        }
        _batch.DrawQuadUvs(handle, {q.pos[0], q.pos[1], q.pos[2], q.pos[3]}, {q.uv[0], q.uv[1], q.uv[2], q.uv[3]},
                           q.color);
    }
}

void UiBatchSubmitter::Forget() {
    for (auto& [uid, u] : _textures) {
        if (u.handle) _batch.DestroyTexture(u.handle);
    }
    _textures.clear();
}

}  // namespace platform

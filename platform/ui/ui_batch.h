#pragma once
// Hands draw lists to the renderer's sprite batch, uploading each texture once
// and again when its version grows.
#include <unordered_map>

#include "platform/render/sprite_batch.h"
#include "platform/ui/draw_list.h"

namespace platform {

class UiBatchSubmitter {
public:
    explicit UiBatchSubmitter(SpriteBatch& batch) : _batch(batch) {}
    void Submit(const DrawList& list);
    TextureHandle HandleFor(const UiTexture* texture);
    void Forget();  // drops every uploaded texture

private:
    struct Uploaded {
        TextureHandle handle;
        uint64_t version = 0;
    };
    SpriteBatch& _batch;
    std::unordered_map<uint64_t, Uploaded> _textures;
};

}  // namespace platform

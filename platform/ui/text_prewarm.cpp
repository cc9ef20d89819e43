/*
 * Rasterises the glyphs of text components ahead of the frame that draws them. The object and
 * scene entry points both do nothing unless UiSystem is drawing. Otherwise they find the canvas
 * above each text, turn its font size into pixels with that canvas's scale factor, and have the
 * matching font atlas prepare the string. A list of scene pointers kept between calls lets the
 * new-scene check, which Render makes on every drawn frame, skip scenes it has already handled.
 */
#include "platform/ui/text_prewarm.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/glyph_pages.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace platform {
namespace {

// The pointers are only compared, never followed, so an entry may outlive its scene.
std::vector<const Scene*>& Prepared() {
    static std::vector<const Scene*> scenes;
    return scenes;
}

// The pixel size has to match the one used for drawing, or the glyphs land in an atlas no label
// reads: size 32 at scale 1.5 gives 48. The clamp keeps tiny scales from rounding to 0.
void PrepareText(const Text& text, float scale) {
    const TextStyle style = text.Style();
    const int px = std::clamp(int(std::lround(style.fontSize * scale)), 1, Fonts::kMaxPixelSize);
    const FontAtlas* atlas = Fonts::Get(style.bold, px);
    if (!atlas) return;
    if (!style.richText) {
        atlas->Prepare(text.GetText());
        return;
    }
    // Parsing takes the tags out, so their letters are not rasterised. A bold run inside a regular
    // label needs the bold atlas of the same pixel size.
    for (const TextRun& run : ParseRichText(text.GetText())) {
        const FontAtlas* a = run.bold ? Fonts::Get(true, px) : atlas;
        if (a) a->Prepare(run.text);
    }
}

// The screen's size; the glyph page size is chosen by it before the first glyph.
glm::vec2 Screen() {
    // 540 x 960 is 518,400 pixels and takes the default page; 1080 x 1920 is 2,073,600 and takes
    // the large one. Once an atlas exists the page size is left alone.
    const glm::vec2 screen = UiSystem::ScreenSize();
    // A page of 510 holds every glyph the game shows at 540 x 960; glyph areas grow with the screen's.
    if (Fonts::AtlasCount() == 0)
        Fonts::SetGlyphPageSize(screen.x * screen.y > 1.2e6f ? GlyphPages::kLargePageSize : GlyphPages::kDefaultPageSize);
    return screen;
}

}  // namespace

void TextPrewarm::ForObject(GameObject& object) {
    if (!UiSystem::IsDrawing()) return;
    const Text* text = object.GetComponent<Text>();
    if (!text || text->GetText().empty()) return;
    const glm::vec2 screen = Screen();
    if (const Canvas* canvas = object.GetComponentInParent<Canvas>()) PrepareText(*text, canvas->ScaleFactor(screen));
}

void TextPrewarm::ForScene(const Scene& scene) {
    if (!UiSystem::IsDrawing()) return;
    // Comes before the first PrepareText, because that call may create an atlas and so end the
    // chance to choose the page size.
    const glm::vec2 screen = Screen();
    for (GameObject* root : scene.RootObjects()) {
        for (const Text* text : root->GetComponentsInChildren<Text>(true)) {
            const Canvas* canvas = text->GetGameObject().GetComponentInParent<Canvas>();
            if (canvas && !text->GetText().empty()) PrepareText(*text, canvas->ScaleFactor(screen));
        }
    }
}

void TextPrewarm::ForNewScenes() {
    std::vector<const Scene*>& prepared = Prepared();
    const int count = SceneManager::SceneCount();
    // Forget scenes that went, so a new one at a reused address is prepared too.
    if (int(prepared.size()) > count) {
        std::erase_if(prepared, [&](const Scene* s) {
            for (int i = 0; i < count; ++i)
                if (SceneManager::GetSceneAt(i) == s) return false;
            return true;
        });
    }
    for (int i = 0; i < count; ++i) {
        const Scene* scene = SceneManager::GetSceneAt(i);
        if (std::find(prepared.begin(), prepared.end(), scene) != prepared.end()) continue;
        prepared.push_back(scene);
        ForScene(*scene);
    }
}

// Every loaded scene counts as new again at the next ForNewScenes.
void TextPrewarm::Reset() { Prepared().clear(); }

}  // namespace platform

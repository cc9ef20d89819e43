#pragma once
// TextPrewarm: rasterises the glyphs of every text in a scene (shown or hidden)
// at the size its canvas gives it on this screen, when the scene comes in, so
// the frame that first shows a screen (the win screen, say) rasterises nothing.
// Before the first frame for the first scene; only where the interface is drawn.
namespace platform {

class GameObject;
class Scene;

class TextPrewarm {
public:
    // Each loaded scene not yet prepared: cheap when none is new.
    static void ForNewScenes();
    static void ForScene(const Scene& scene);
    // The texts of one object, for a scene built ahead of its load (ScenePrebuild).
    static void ForObject(GameObject& object);
    static void Reset();
};

}  // namespace platform

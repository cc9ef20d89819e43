/*
 * Plain string constants serve as the keys for adding, removing and triggering listeners on the
 * event bus. The bus orders its keys by text, so code that spells out "load_before_scene" reaches
 * the same listeners as code using OnBeforeSceneLoad.
 */
#pragma once
// EVT: the event keys the toolkit defines for the event bus.
namespace Orvane::Core {

class EVT {
public:
    static constexpr const char* OnBeforeSceneUnload = "unload_before_scene";
    static constexpr const char* OnAfterSceneUnload = "unload_after_scene";
    static constexpr const char* OnBeforeSceneLoad = "load_before_scene";
    static constexpr const char* OnAfterSceneLoad = "load_after_scene";
    static constexpr const char* OnBeforeSceneInit = "scene_before_init";
    static constexpr const char* OnAfterSceneInit = "scene_after_init";
    static constexpr const char* OnSceneLoadQuit = "scene_load_quit";
    static constexpr const char* OnCineStarted = "cine_start";
    static constexpr const char* MeetChara = "meet_chara";
    static constexpr const char* InfosLoadingUpdate = "loading_update_infos";
};

}  // namespace Orvane::Core

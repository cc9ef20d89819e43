#pragma once
// ScenePrebuild: a scene asked for ahead of its load (SceneManager::Prefetch)
// is parsed on a worker, then built on the main thread a few objects a frame,
// detached, so that the load that later takes it only integrates it. The load
// keeps its own frames: it is read in the frame step it is asked in and
// integrated in the next, whatever the build had reached; what is left is
// built then. So what a game sees (Awake, OnEnable, the frames of the load)
// is the same with or without the head start.
//
// Once built, each object is handed to the units' preparers, a few a frame
// (the interface rasterises the glyphs of its texts), so the frame that
// brings the scene in finds that work done.
//
// The build begins once the worker has the document, or at the latest
// kWaitSeconds of real time after the prefetch (then it waits for the
// worker): a run on a virtual clock, faster than real time, gets its head
// start on the same frames every time.
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/scene_loader.h"

namespace platform {

class GameObject;

class ScenePrebuild {
public:
    static constexpr double kWaitSeconds = 0.25;
    // Objects built per frame: each of the game scene's costs about 10 us and 30 allocations.
    static constexpr size_t kObjectsPerFrame = 16;

    static constexpr size_t kPreparedPerFrame = 32;

    // Called for each object of a scene built ahead, in hierarchy order; adding one twice keeps one.
    using Preparer = void (*)(GameObject&);
    static void AddPreparer(Preparer preparer);

    // Starts the worker's parse of `path` and the build after it; again for a path under way does nothing.
    static void Start(const std::string& path, int buildIndex);
    // Frame step: each build under way makes its next objects.
    static void Step();
    // The build of `path`, finished now, for a load of it; false when there is none.
    static bool Take(const std::string& path, SceneLoadResult& out);
    static bool Pending(const std::string& path);
    static void Clear();

private:
    struct Entry {
        std::string path;
        int buildIndex = -1;
        double since = 0;  // real time of the request
        std::unique_ptr<SceneBuild> build;
        SceneLoadResult failed;  // the document could not be read
        std::vector<GameObject*> objects;  // the built scene in hierarchy order, for the preparers
        size_t prepared = 0;
    };
    static void Prepare(Entry& e);
    static inline std::vector<Preparer> _preparers;
    static bool Begin(Entry& e, bool wait);
    // Frees a taken build (its document is a big tree) on a worker, not in the frame of the load.
    static void Retire(std::unique_ptr<Entry> e);
    static inline std::vector<std::unique_ptr<Entry>> _entries;
    static inline std::vector<std::future<void>> _retiring;
};

}  // namespace platform

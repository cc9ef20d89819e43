/*
 * Plays one level many times from the same instant, each time with a given tap, and reports how it
 * ended. Setup must succeed first: it loads the level through the game's own controller, runs it
 * to the frame before the press and records objects, clock and physics in _capture. Run then calls
 * Restore, scripts the tap and steps frames until Evaluate decides, time runs out or no launch is
 * seen. CheckView steps frames of its own at several screen sizes; the next Run begins by
 * restoring the captured state over them.
 */
#include "game/solver/level_attempts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include <nlohmann/json.hpp>

#include "game/ball/ball_controller.h"
#include "game/camera/camera_controller.h"
#include "game/level_flow/level_controller.h"
#include "game/level_flow/level_root.h"
#include "game/level_objects/bomb_entity.h"
#include "game/level_objects/destroy_on_ball_hit_entity.h"
#include "game/level_objects/entity.h"
#include "game/level_objects/vortex_entity.h"
#include "platform/app/frame.h"
#include "platform/core/event_stream.h"
#include "platform/core/game_object.h"
#include "platform/input/input_system.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/device.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services_system.h"
#include "platform/storage/key_value_store.h"

using namespace platform;

namespace {

constexpr int kCheckEveryFrames = 6;      // the level controller's cadence
constexpr double kMaxSetupSeconds = 20.0; // for the level to appear
constexpr float kMovedDistance = 0.01f;   // a level object farther than this from its place has moved
constexpr float kBackDepth = 0.9f;        // a piece this far behind the front-most one stands at the back

// The screen shapes a level must fit, as the game fits its camera to them.
struct ScreenShape {
    const char* name;
    int width, height;
    const char* safeArea;
};
constexpr ScreenShape kScreens[] = {{"9:16", 1080, 1920, "none"},
                                    {"9:19.5 notch", 1080, 2340, "notch"},
                                    {"3:4", 1536, 2048, "none"},
                                    {"16:9", 1920, 1080, "none"}};
constexpr int64_t kLaunchFrames = 4;      // press, release (the launch), and a margin

// Sits on the ball: notes whether it met a level object during the attempt.
class BallProbe : public Component {
public:
    // Filled by Setup and used for identity alone; the pointers are compared, not followed.
    std::set<const GameObject*> levelObjects;
    bool touched = false, hit = false;
    void OnContactBegin(const Contact& c) override {
        hit = true;
        // The collider met may sit on a child of the level object, so the object that carries the
        // rigidbody is tried as well.
        if (levelObjects.count(c.otherObject)) touched = true;
        else if (c.otherBody && levelObjects.count(&c.otherBody->GetGameObject())) touched = true;
    }
};

// Removes repeated prefixes too, so "././assets/x.json" becomes "assets/x.json" and can be
// compared as text with the controller's scene paths.
std::string Normalised(std::string path) {
    while (path.rfind("./", 0) == 0) path.erase(0, 2);
    return path;
}

// "assets/scenes/levels/level_01.json" -> "scenes/levels/level_01", as level entries name scenes.
std::string EntryPath(const std::string& file) {
    std::string p = file;
    if (p.rfind("assets/", 0) == 0) p.erase(0, 7);
    if (p.size() > 5 && p.ends_with(".json")) p.resize(p.size() - 5);
    return p;
}

// The fastest level object's speed (linear or angular, whichever is higher).
double FastestMotion(const std::vector<Ref<Entity>>& entities, std::string* name) {
    double fastest = 0;
    for (const Ref<Entity>& e : entities) {
        const Rigidbody* body = e ? e->Body() : nullptr;
        if (!body || body->IsKinematic() || !e->GetGameObject().ActiveInHierarchy()) continue;
        // Linear and angular speed are compared as bare numbers, so a piece spinning on the spot
        // counts as moving. The name is written only when something moves, and otherwise keeps the
        // caller's value.
        const double speed = std::max(double(glm::length(body->Velocity())), double(glm::length(body->AngularVelocity())));
        if (speed > fastest) fastest = speed, *name = e->GetGameObject().Name();
    }
    return fastest;
}

}  // namespace

// The order matters: DrawLegend pairs these names by index with winsSettingOff. A new name also
// needs its own branch in SetOff, which answers false for names it does not know.
const std::vector<std::string>& Mechanics() {
    static const std::vector<std::string> names{"bomb", "glass", "vortex", "back"};
    return names;
}

bool SetOff(const AttemptResult& r, const std::string& mechanic) {
    if (mechanic == "bomb") return r.explosions > 0;
    if (mechanic == "glass") return r.shattered > 0;
    if (mechanic == "vortex") return r.vortexTransfers > 0;
    if (mechanic == "back") return r.backReached > 0;
    return false;
}

const char* OutcomeName(TapOutcome outcome) {
    switch (outcome) {
        case TapOutcome::Win: return "win";
        case TapOutcome::Lose: return "lose";
        case TapOutcome::Miss: return "miss";
        case TapOutcome::Undecided: return "undecided";
        case TapOutcome::NoLaunch: return "no launch";
    }
    return "miss";
}

// The state Setup records one frame before the press and Restore puts back before each attempt.
struct LevelAttempts::Capture {
    struct Placed {
        Ref<GameObject> object;
        bool active = true;
        glm::vec3 position{0.0f}, scale{1.0f};
        glm::quat rotation{1, 0, 0, 0};
    };
    // Every object: switched on or not, and where (local to their parents,
    // which an attempt does not change but for the ball, put back on the camera first).
    std::vector<Placed> objects;
    // entities, places and atBack run in parallel: index i means the same piece in each, which is
    // why null entities keep their slot.
    std::vector<Ref<Entity>> entities;
    std::vector<glm::vec3> places;
    std::vector<bool> atBack;  // per entity: a movable piece at the back of the arrangement
    Time::State clock;
    std::shared_ptr<const PhysicsWorld::Snapshot> physics;
    // Added to the ball's game object by Setup, so the ball owns it and this pointer is not
    // deleted here.
    BallProbe* probe = nullptr;
    double dt = 1.0 / 60.0;
};

LevelAttempts::LevelAttempts() : _capture(std::make_unique<Capture>()) {}
LevelAttempts::~LevelAttempts() = default;

// Leaves the level one frame before the press, ready for Run, or returns false with the reason in
// error. Call it once per object: the captured objects, places and atBack flags are appended to,
// not cleared.
bool LevelAttempts::Setup(const std::string& levelFile, double tapTime, double dt, std::string& error) {
    Capture& cap = *_capture;
    cap.dt = dt;
    const std::string file = Normalised(levelFile);
    if (SceneManager::BuildList().empty() && !SceneManager::LoadBuildList()) {
        error = "cannot read the build list assets/build.json";
        return false;
    }
    std::vector<std::string> build = SceneManager::BuildList();
    if (build.size() < 2) {
        error = "the build list names no game scene (index 1)";
        return false;
    }
    if (!SceneManager::LoadSceneNow(build[1], 1)) {
        error = "the game scene " + build[1] + " did not load";
        return false;
    }
    LevelController* controller = LevelController::Instance.GetOrNull();
    if (!controller) {
        error = "the game scene has no LevelController";
        return false;
    }
    // The level as the game knows it, or a new file played in the first free place.
    int level = -1;
    for (size_t i = 0; i < controller->_levelsScenes.size(); ++i)
        if (controller->_levelsScenes[i]._sceneField.SceneAssetPath() == file) level = static_cast<int>(i);
    // The file goes to the end of the build list and the entry's _index must name that slot: with
    // 12 scenes listed, the new one gets index 12.
    if (level < 0) {
        build.push_back(file);
        SceneManager::SetBuildList(build);
        LevelScene entry;
        entry._sceneField = Orvane::Core::SceneManagement::SceneField(EntryPath(file));
        entry._index = static_cast<int>(build.size()) - 1;
        controller->_levelsScenes.push_back(entry);
        level = static_cast<int>(controller->_levelsScenes.size()) - 1;
    }
    _info.levelIndex = level;
    // Stored before the first frame runs, so the controller finds this level when it starts.
    // Whatever progress the store held under these keys is overwritten.
    ServicesSystem::Store().SetInt("LEVEL", level);
    ServicesSystem::Store().SetInt("MAX_LEVEL", level);

    // The controller loads the level behind its cover; the level appears when its check starts.
    RunFrame(dt);
    if (!BallController::Instance || !CameraController::Instance) {
        error = "the game scene has no ball or no camera controller";
        return false;
    }
    const int64_t limit = static_cast<int64_t>(kMaxSetupSeconds / dt);
    // The check coroutine is the sign that the level has appeared. Waiting ends early once a few
    // frames have passed with neither a load in progress nor the coroutine started, rather than
    // using up the full 20 seconds.
    for (int64_t i = 0; !controller->_currentLevelCoroutine; ++i) {
        if (i > limit || (i > 2 && !controller->IsLoading() && !controller->_currentLevelCoroutine)) {
            error = "the level " + file + " never appeared (is it a level scene with a LevelRoot?)";
            return false;
        }
        RunFrame(dt);
    }
    // From here the attempts decide; the controller's own check would end the level for real.
    controller->StopRoutine(controller->_currentLevelCoroutine);
    _info.appearFrame = Time::FrameCount();
    // At least one frame after the appearance, so there is a frame before the press to capture.
    // With dt 1/60, a tapTime of 1.5 is 90 frames: a level appearing at frame 40 is pressed at 130
    // and captured at 129.
    _info.pressFrame = _info.appearFrame + std::max<int64_t>(1, std::llround(tapTime / dt));
    if (!controller->_levelEntities) {
        error = "the level " + file + " handed over no objects";
        return false;
    }
    cap.entities = *controller->_levelEntities;

    for (int64_t f = Time::FrameCount();; f = Time::FrameCount()) {
        std::string fastest;
        const double speed = FastestMotion(cap.entities, &fastest);
        _info.maxSpeed = std::max(_info.maxSpeed, speed);
        if (speed > kRestSpeed) {
            // Overwritten on each frame that still moves, so the last one stands: motion last seen
            // 11 frames after the appearance at dt 1/60 gives 12 / 60 = 0.2 s. A level that never
            // exceeds kRestSpeed leaves the field untouched.
            _info.settledAfter = double(f - _info.appearFrame + 1) * dt;
            _info.lastToSettle = fastest;
        }
        // The same beat as in Run, counted from appearFrame, so a level that decides itself
        // without a tap is noticed on the frames where an attempt would be judged. The first
        // verdict ends the checks.
        if ((f - _info.appearFrame) % kCheckEveryFrames == 0 && !_info.wonBeforeTap && !_info.lostBeforeTap) {
            const Decision d = Evaluate();
            if (d.decided) (d.win ? _info.wonBeforeTap : _info.lostBeforeTap) = true;
        }
        // Leaves before stepping again, so the next RunFrame after the capture is the press frame
        // itself.
        if (f >= _info.pressFrame - 1) break;
        RunFrame(dt);
    }
    _info.atRest = true;
    for (const Ref<Entity>& e : cap.entities)
        if (e && e->GetGameObject().ActiveInHierarchy() && !e->IsAtRest()) _info.atRest = false;

    Scene* scene = SceneManager::GetSceneByPath(file);
    if (!scene) {
        error = "the level scene " + file + " is not loaded";
        return false;
    }
    // Every object of every scene: an attempt can also show interface (the
    // refresh button after ten seconds) that the next tap must not find.
    std::vector<GameObject*> kept;
    for (int i = 0; i < SceneManager::SceneCount(); ++i)
        for (GameObject* go : SceneManager::GetSceneAt(i)->ObjectsInHierarchyOrder()) kept.push_back(go);
    for (GameObject* go : kept) {
        const Transform& t = go->GetTransform();
        cap.objects.push_back({go, go->ActiveSelf(), t.LocalPosition(), t.LocalScale(), t.LocalRotation()});
    }
    // A null entity gets a placeholder place, so that the indices stay aligned with entities.
    for (const Ref<Entity>& e : cap.entities) cap.places.push_back(e ? e->GetTransform().Position() : glm::vec3(0));
    // The camera looks along +z: the back is the far side of the movable pieces.
    float front = 1e9f;
    auto movable = [](const Ref<Entity>& e) { return e && e->Body() && !e->Body()->IsKinematic(); };
    for (size_t i = 0; i < cap.entities.size(); ++i)
        if (movable(cap.entities[i])) front = std::min(front, cap.places[i].z);
    // Measured from the nearest movable piece: with the front at z 2.0, pieces from z 2.9 on are
    // at the back. Fixed and kinematic pieces neither set the front nor count as back.
    for (size_t i = 0; i < cap.entities.size(); ++i)
        cap.atBack.push_back(movable(cap.entities[i]) && cap.places[i].z >= front + kBackDepth);
    for (const Ref<Entity>& e : cap.entities)
        if (e && (e->GetGameObject().GetComponent<BombEntity>() || e->GetGameObject().GetComponent<VortexEntity>() ||
                  e->GetGameObject().GetComponent<DestroyOnBallHitEntity>()))
            _info.hasMechanicPieces = true;
    for (GameObject* go : scene->RootObjects())
        if (const LevelRoot* root = go->GetComponent<LevelRoot>()) _info.teaches = root->teaches;
    cap.probe = BallController::Instance->GetGameObject().AddComponent<BallProbe>();
    for (const Ref<Entity>& e : cap.entities)
        if (e) cap.probe->levelObjects.insert(&e->GetGameObject());
    // No frame runs between recording the transforms and taking the clock and physics, so the
    // three describe one moment. The probe is already on the ball by then.
    cap.clock = Time::Capture();
    cap.physics = PhysicsSystem::TakeSnapshot();
    // The effects the level objects show are how an attempt tells what it set off.
    EventStream::SetCapture(true);
    return true;
}

// Returns an entry for each object and screen shape where part of the object falls outside the
// safe area, with the largest overrun as a fraction of the screen. The frames it runs also advance
// the level.
std::vector<OffView> LevelAttempts::CheckView() {
    std::vector<OffView> off;
    const int oldW = Device::ScreenWidth(), oldH = Device::ScreenHeight();
    for (const ScreenShape& shape : kScreens) {
        Device::SetScreenSize(shape.width, shape.height);
        Device::SetSafeAreaOverride(shape.safeArea);
        // The layout and the camera fit (the banner's room) follow the screen in their updates.
        RunFrame(_capture->dt);
        RunFrame(_capture->dt);
        const Camera* camera = Camera::Main();
        if (!camera) break;
        const ScreenInsets in = Device::SafeAreaInsets();
        // Safe area limits as fractions, with y counted from the bottom: a top inset of 117 on a
        // height of 2340 puts hi.y at 0.95.
        const glm::vec2 lo(float(in.left) / shape.width, float(in.bottom) / shape.height);
        const glm::vec2 hi(1.0f - float(in.right) / shape.width, 1.0f - float(in.top) / shape.height);
        for (const Ref<Entity>& e : _capture->entities) {
            if (!e || !e->GetGameObject().ActiveInHierarchy()) continue;
            double worst = 0;
            for (const MeshRenderer* renderer : e->GetGameObject().GetComponentsInChildren<MeshRenderer>(false)) {
                if (!renderer->GetMesh()) continue;
                // An axis-aligned box in world space, so a rotated piece can have corners that lie
                // outside its visible mesh; the test errs towards reporting.
                const Bounds b =
                    renderer->GetMesh()->LocalBounds().Transformed(renderer->GetTransform().LocalToWorldMatrix());
                // The three bits of k choose max or min per axis: k = 5 is max x, min y, max z.
                for (int k = 0; k < 8; ++k) {
                const glm::vec3 corner((k & 1) ? b.max.x : b.min.x, (k & 2) ? b.max.y : b.min.y,
                                       (k & 4) ? b.max.z : b.min.z);
                const glm::vec3 p = camera->WorldToScreenPoint(corner);
                const glm::vec2 f(p.x / shape.width, p.y / shape.height);
                // Positive means outside: f.x of 1.03 against hi.x of 1.0 gives 0.03. A corner at
                // or behind the camera has no usable screen position, so it counts as at least a
                // full screen off.
                worst = std::max({worst, double(lo.x - f.x), double(f.x - hi.x), double(lo.y - f.y), double(f.y - hi.y),
                                  p.z <= 0 ? 1.0 : 0.0});
                }
            }
            if (worst > 0) off.push_back({shape.name, e->GetGameObject().Name(), worst});
        }
    }
    // No frame follows here, so the layout and camera take up the old size at the next RunFrame.
    Device::SetScreenSize(oldW, oldH);
    Device::SetSafeAreaOverride("none");
    return off;
}

// Counts since the last ClearCaptured, which Restore calls, so during Run the number belongs to
// the current attempt. Events without these fields fall back to an empty string and do not match.
int LevelAttempts::CountEffects(const char* effect) const {
    int n = 0;
    for (const nlohmann::json& e : EventStream::Captured())
        if (e.value("kind", "") == "effect" && e.value("effect", "") == effect) ++n;
    return n;
}

// A win comes first: if the pieces are finished, a failure in the same check does not matter.
// Next, one failed piece loses, and so does a ball and pieces that are all resolved without
// finishing. Anything else stays undecided.
LevelAttempts::Decision LevelAttempts::Evaluate() const {
    // The level controller's rule, asked in its order.
    LevelController& controller = *LevelController::Instance;
    const auto& line = controller._consideredFallenTransform;
    bool isResolved = BallController::Instance->IsResolved(line);
    bool isFinished = true, isFailed = false;
    for (const Ref<Entity>& entity : _capture->entities) {
        if (!entity->IsValid(line)) isFinished = false;
        if (entity->LevelFailed(line)) isFailed = true;
        // Asked outside the && so that IsResolved runs on each entity even once the answer is
        // already false.
        const bool resolved = entity->IsResolved(line);
        isResolved = isResolved && resolved;
    }
    if (isFinished) return {true, true};
    if (isFailed || isResolved) return {true, false};
    return {};
}

// Order counts here. Activity comes first, then the ball and camera resets, then the local
// transforms, which rely on the ball being back under its original parent. Physics follows the
// transforms, so the bodies' saved state has the last word.
void LevelAttempts::Restore() {
    Capture& cap = *_capture;
    for (const Capture::Placed& p : cap.objects)
        if (GameObject* go = p.object.GetOrNull(); go && go->ActiveSelf() != p.active) go->SetActive(p.active);
    BallController::Instance->ResetBall();
    CameraController::Instance->ResetCamera();
    for (const Capture::Placed& p : cap.objects) {
        GameObject* go = p.object.GetOrNull();
        if (!go) continue;
        Transform& t = go->GetTransform();
        // Values that already match are not written again, so objects the attempt left alone are
        // not disturbed.
        if (t.LocalPosition() != p.position) t.SetLocalPosition(p.position);
        if (t.LocalRotation() != p.rotation) t.SetLocalRotation(p.rotation);
        if (t.LocalScale() != p.scale) t.SetLocalScale(p.scale);
    }
    if (!PhysicsSystem::RestoreSnapshot(*cap.physics)) {
        // Attempts from another state would be worthless: stop rather than report them.
        std::fprintf(stderr, "quellix: the level's snapshot no longer fits its world\n");
        // Ends the process at once with code 3; no destructors or exit handlers run.
        std::_Exit(3);
    }
    // Winds the frame count back as well, which Run needs because it compares it with the fixed
    // appearFrame and pressFrame.
    Time::Restore(cap.clock);
    cap.probe->touched = false;
    cap.probe->hit = false;
    // Cleared last, so effects raised by the restoring steps above are not counted for the new
    // attempt.
    EventStream::ClearCaptured();
}

// Plays one attempt from the captured state and describes it. The scene is left as the attempt
// ended; the next call restores it before doing anything else.
AttemptResult LevelAttempts::Run(glm::vec2 tap) {
    Capture& cap = *_capture;
    Restore();
    // The tap goes down in the next frame's input stage, which sees this real time.
    InputSystem::Reset();
    // A microsecond before the captured time, so the tap is already due when the next frame reads
    // its input.
    const nlohmann::json script = nlohmann::json::array({{{"at", cap.clock.realTime - 1e-6}, {"tap", {tap.x, tap.y}}}});
    InputSystem::Script().Parse(script.dump(), "solve");

    AttemptResult result;
    const int64_t last = _info.pressFrame + static_cast<int64_t>(kMaxAttemptSeconds / cap.dt);
    Decision decision;
    bool launched = false;
    while (!decision.decided && Time::FrameCount() < last) {
        RunFrame(cap.dt);
        result.seconds += cap.dt;
        // Latched, because what matters is whether the ball was ever launched, not whether it
        // still reports so. With a press at frame 130, an attempt with no launch by frame 134 is
        // given up.
        launched = launched || BallController::Instance->IsLaunched();
        // The ball leaves on the frame the tap comes up; by now a tap the interface took launched nothing.
        if (!launched && Time::FrameCount() >= _info.pressFrame + kLaunchFrames) break;
        // With the level appearing at frame 40, verdicts fall on frames 46, 52 and so on, whatever
        // the press frame.
        if ((Time::FrameCount() - _info.appearFrame) % kCheckEveryFrames == 0) decision = Evaluate();
    }
    _simulated += result.seconds;
    result.touched = cap.probe->touched;
    result.hit = cap.probe->hit || cap.probe->touched;
    for (size_t i = 0; i < cap.entities.size(); ++i) {
        const Entity* e = cap.entities[i].GetOrNull();
        if (!e) continue;
        // A piece that has been switched off counts as moved even if its position is unchanged;
        // otherwise it must be more than 0.01 from its recorded place.
        const bool moved = !e->GetGameObject().ActiveInHierarchy() ||
                           glm::length(e->GetTransform().Position() - cap.places[i]) > kMovedDistance;
        result.moved = result.moved || moved;
        if (moved && cap.atBack[i]) ++result.backReached;
    }
    result.explosions = CountEffects("explosion");
    result.shattered = CountEffects("shatter");
    result.vortexTransfers = CountEffects("vortex");
    // The launch is tested first, since without one a verdict says nothing about the tap. A
    // decided attempt that did not win is a Lose if a piece moved or the ball met a level object,
    // and a Miss if neither happened.
    if (!launched) result.outcome = TapOutcome::NoLaunch;
    else if (!decision.decided) result.outcome = TapOutcome::Undecided;
    else if (decision.win) result.outcome = TapOutcome::Win;
    else result.outcome = result.moved || result.touched ? TapOutcome::Lose : TapOutcome::Miss;
    return result;
}

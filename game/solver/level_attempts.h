#pragma once
// LevelAttempts: one level, set up once, then tried tap after tap in the same
// process. Set-up loads the game scene as the game does (fall line, ball,
// camera, the level controller's own load of the level) and runs the frames
// up to the tap time; the arrangement is then captured (objects switched on
// or off, every body's motion, the clock). Each attempt restores that capture,
// taps through the same scripted-input path as `quellix play --input`, and
// runs the real frame until the level-end rule decides, evaluated on the same
// frames as the level controller would.
#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/physics/physics_world.h"
#include "platform/time/time.h"

namespace platform {
class GameObject;
}

// Undecided: the level-end rule gave no verdict within kMaxAttemptSeconds of the tap.
// NoLaunch: an interface button (or the ball itself) took the tap, so no ball flew; never a loss.
enum class TapOutcome { Win, Lose, Miss, Undecided, NoLaunch };
const char* OutcomeName(TapOutcome outcome);

struct AttemptResult {
    TapOutcome outcome = TapOutcome::Miss;
    bool touched = false;      // the ball met a level object
    bool hit = false;          // the ball met anything (a level object, a stand, a wall)
    bool moved = false;        // a level object moved or went away
    double seconds = 0;        // simulated from the restore to the decision
    // What the tap set off (see Mechanics()).
    int explosions = 0;        // bombs that went off
    int shattered = 0;         // glass pieces broken
    int vortexTransfers = 0;   // objects a vortex handed to its partner
    int backReached = 0;       // pieces at the back of the arrangement that moved
};

// The mechanics a level may teach ("teaches" on its LevelRoot), each set off
// by a tap when its count in AttemptResult is above zero.
const std::vector<std::string>& Mechanics();
// Whether `result` set off `mechanic` (one of Mechanics()).
bool SetOff(const AttemptResult& result, const std::string& mechanic);

// A level object that the view does not hold whole on one screen shape.
struct OffView {
    std::string screen;        // "9:16", "9:19.5 notch", ...
    std::string object;
    double outside = 0;        // largest overshoot of its bounds, in fractions of the view
};

// What set-up saw before the tap.
struct LevelSetup {
    int levelIndex = -1;
    int64_t appearFrame = 0;   // the frame the level's check started (the level is uncovered)
    int64_t pressFrame = 0;    // the frame the tap goes down
    double maxSpeed = 0;       // fastest level object, m/s or rad/s, from the appearance to the tap
    double settledAfter = 0;   // seconds after the appearance when the last object came under the rest speed
    std::string lastToSettle;  // that object's name
    bool atRest = false;       // every level object at rest when captured
    bool wonBeforeTap = false;
    bool lostBeforeTap = false;
    std::vector<std::string> teaches;  // the LevelRoot's "teaches"
    bool hasMechanicPieces = false;    // a bomb, a glass piece or a vortex among the level objects
};

class LevelAttempts {
public:
    LevelAttempts();
    ~LevelAttempts();
    // Loads the game and `levelFile` (a scene path like "assets/scenes/levels/level_01.json")
    // and runs to `tapTime` seconds after the level appears. False with `error` set on failure.
    bool Setup(const std::string& levelFile, double tapTime, double dt, std::string& error);
    const LevelSetup& Info() const { return _info; }
    // One attempt: the tap at screen fractions (0, 0) bottom-left.
    AttemptResult Run(glm::vec2 tap);
    // Every level object's bounds against the game's own view on each screen
    // shape (run before any attempt: it changes the screen and runs frames).
    std::vector<OffView> CheckView();
    // Simulated seconds over all attempts so far.
    double SimulatedSeconds() const { return _simulated; }
    // Limit of one attempt after the tap, in seconds; a level still undecided then is reported so.
    static constexpr double kMaxAttemptSeconds = 30.0;
    static constexpr double kRestSpeed = 0.05;  // the level objects' "at rest" speed

private:
    struct Capture;
    struct Decision {
        bool decided = false, win = false;
    };
    Decision Evaluate() const;
    void Restore();
    int CountEffects(const char* effect) const;

    std::unique_ptr<Capture> _capture;
    LevelSetup _info;
    double _simulated = 0;
};

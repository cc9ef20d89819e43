/*
 * Holds the current input in one State object, which the Feed functions write and the query
 * functions read. BeginFrame has to run before a frame's events are fed, because it drops released
 * fingers and clears the went-down, went-up and text records. Touches and the left mouse button
 * share one path, FeedPointer, which creates, moves and releases fingers. Each specific Feed
 * function first reports itself to an optional observer, and Feed turns such a report back into
 * the call.
 */
#include "platform/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <set>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "platform/input/tap_rule.h"
#include "platform/services/device.h"

namespace platform {
namespace {
// Reset replaces this whole object. The feed observer and the mouse lock are kept outside it and
// so survive.
struct State {
    double now = 0.0;
    std::vector<Finger> fingers;
    // Found without a walk over the fingers, so a thousand touches at once stay cheap.
    std::unordered_map<long long, size_t> downAt;  // pointer id -> place in `fingers`, while down
    std::set<int> freeIndices;                     // indices below `indexEnd` that no finger holds
    int indexEnd = 0;
    std::function<bool(const Finger&)> pressHook;
    std::set<std::string> keysHeld, keysDown, keysUp;
    bool buttonsHeld[3] = {}, buttonsDown[3] = {};
    glm::vec2 mouse{0.0f};
    std::string text;
    long long nextPointerId = 1;
};

State& S() {
    static State state;
    return state;
}

// Raises only ASCII a to z, so "escape" becomes "ESCAPE" and other bytes stay as they are. Feeding
// and asking both pass through here, which is what makes case irrelevant.
std::string KeyName(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

// The finger that `id` currently holds down, if any (a released one may share the id this frame).
Finger* DownFinger(long long id) {
    State& s = S();
    auto it = s.downAt.find(id);
    // Points into the finger vector, so it must not be kept across a new press or BeginFrame.
    return it == s.downAt.end() ? nullptr : &s.fingers[it->second];
}

// With 0, 1 and 2 in use and 1 given back, the next finger gets 1; only when no index is free does
// indexEnd grow.
int TakeLowestFreeIndex() {
    State& s = S();
    if (s.freeIndices.empty()) return s.indexEnd++;
    const int index = *s.freeIndices.begin();
    s.freeIndices.erase(s.freeIndices.begin());
    return index;
}
}  // namespace

void Input::BeginFrame(double realTime) {
    State& s = S();
    s.now = realTime;
    std::erase_if(s.fingers, [&](const Finger& f) {
        // An index is given back only when its finger leaves the list, so a press in the frame of
        // the release cannot receive the same one.
        if (f._released) s.freeIndices.insert(f._index);
        return f._released;
    });
    // Erasing shifts the remaining fingers, so the stored places are stale and the map is rebuilt.
    s.downAt.clear();
    for (size_t i = 0; i < s.fingers.size(); ++i) {
        Finger& f = s.fingers[i];
        f._lastPosition = f._position;
        f._pressed = false;
        f._age = realTime - f._pressTime;
        s.downAt[f._pointerId] = i;
    }
    s.keysDown.clear();
    s.keysUp.clear();
    for (bool& b : s.buttonsDown) b = false;
    s.text.clear();
}

double Input::FrameTime() { return S().now; }

void Input::Reset() { S() = State{}; }

namespace {
std::function<void(const Input::Fed&)> g_feedObserver;
int g_feedDepth = 0;
// Tells the observer of an outermost call.
struct Observed {
    explicit Observed(Input::Fed fed) {
        // Reported before the input is applied, and only at depth zero. A left button press also
        // calls FeedPointer; if that were reported too, feeding the reports back would apply the
        // pointer twice.
        if (g_feedDepth++ == 0 && g_feedObserver) g_feedObserver(fed);
    }
    ~Observed() { --g_feedDepth; }
};
}  // namespace

void Input::SetFeedObserver(std::function<void(const Fed&)> observer) { g_feedObserver = std::move(observer); }

void Input::Feed(const Fed& f) {
    switch (f.kind) {
        case Fed::Kind::Pointer: FeedPointer(f.id, f.x, f.y, f.down); break;
        case Fed::Kind::Key: FeedKey(f.text, f.down); break;
        // The id is the button's enum value, as FeedMouseButton reports it; it ends up indexing
        // arrays of three, so it must be 0, 1 or 2.
        case Fed::Kind::MouseButton: FeedMouseButton(static_cast<MouseButton>(f.id), f.down, f.x, f.y); break;
        case Fed::Kind::MouseMove: FeedMouseMove(f.x, f.y); break;
        case Fed::Kind::Text: FeedText(f.text); break;
    }
}

void Input::FeedPointer(long long id, float x, float y, bool down) {
    Observed observed({Fed::Kind::Pointer, id, x, y, down, {}});
    State& s = S();
    glm::vec2 at(x, y);
    Finger* finger = DownFinger(id);
    if (!finger) {
        if (!down) return;  // a release we never saw go down
        Finger f;
        f._index = TakeLowestFreeIndex();
        f._pointerId = id;
        f._position = f._startPosition = f._lastPosition = at;
        f._pressTime = s.now;
        f._pressed = true;
        // The size before push_back is the place the new finger will take.
        s.downAt[id] = s.fingers.size();
        s.fingers.push_back(f);
        Finger& added = s.fingers.back();
        // Asked once the finger is in the list, so the hook can already look it up by index.
        if (s.pressHook && s.pressHook(added)) added._startedOverInterface = true;
        return;
    }
    finger->_position = at;
    // Updated before the release is judged, so the last position counts. It only grows: a finger
    // that strays 50 pixels and returns still has a travel of 50.
    finger->_maxTravel = std::max(finger->_maxTravel, glm::distance(at, finger->_startPosition));
    if (!down) {
        // The released finger stays listed until the next BeginFrame, but its id is free at once,
        // so pressing again in this frame makes a second finger.
        s.downAt.erase(id);
        finger->_released = true;
        finger->_age = s.now - finger->_pressTime;
        finger->_tapped = IsTap(finger->_age, finger->_maxTravel, TapMaxTravelPixels());
    }
}

void Input::FeedKey(std::string_view name, bool down) {
    Observed observed({Fed::Kind::Key, 0, 0, 0, down, std::string(name)});
    State& s = S();
    std::string key = KeyName(name);
    if (key.empty()) return;
    if (down) {
        // insert reports whether the key is new, so repeated downs of a held key don't count as
        // new presses. A key pressed and released within a frame is in both keysDown and keysUp.
        if (s.keysHeld.insert(key).second) s.keysDown.insert(key);
    } else if (s.keysHeld.erase(key) > 0) {
        s.keysUp.insert(key);
    }
}

void Input::FeedMouseButton(MouseButton button, bool down, float x, float y) {
    Observed observed({Fed::Kind::MouseButton, static_cast<long long>(button), x, y, down, {}});
    State& s = S();
    auto i = static_cast<int>(button);
    s.mouse = {x, y};
    // Set only on the change from up to down, and kept until the next BeginFrame even if the
    // button comes up sooner.
    if (down && !s.buttonsHeld[i]) s.buttonsDown[i] = true;
    s.buttonsHeld[i] = down;
    if (button == MouseButton::Left) FeedPointer(kMousePointerId, x, y, down);
}

void Input::FeedMouseMove(float x, float y) {
    Observed observed({Fed::Kind::MouseMove, 0, x, y, false, {}});
    S().mouse = {x, y};
    // Without the left button held there is no mouse finger, and feeding down=true would create
    // one.
    if (DownFinger(kMousePointerId)) FeedPointer(kMousePointerId, x, y, true);
}

void Input::FeedText(std::string_view utf8) {
    Observed observed({Fed::Kind::Text, 0, 0, 0, false, std::string(utf8)});
    // Appended, so several text events in a frame join in order.
    S().text += utf8;
}

// Counts up from 1, so it never meets the mouse's id of -1.
long long Input::NewPointerId() { return S().nextPointerId++; }

const std::vector<Finger>& Input::Fingers() { return S().fingers; }

std::vector<const Finger*> Input::GetFingers(bool ignoreStartedOverInterface) {
    std::vector<const Finger*> out;
    for (const Finger& f : S().fingers)
        if (!(ignoreStartedOverInterface && f._startedOverInterface)) out.push_back(&f);
    return out;
}

const Finger* Input::FindFinger(int index) {
    for (const Finger& f : S().fingers)
        if (f._index == index) return &f;
    return nullptr;
}

void Input::SetPressHook(std::function<bool(const Finger&)> hook) { S().pressHook = std::move(hook); }

void Input::MarkStartedOverInterface(int fingerIndex) {
    for (Finger& f : S().fingers)
        if (f._index == fingerIndex) f._startedOverInterface = true;
}

float Input::TapMaxTravelPixels() {
    // The namespace is spelled out because the plain name would find this member, which takes no
    // arguments.
    return platform::TapMaxTravelPixels(Device::ScreenWidth(), Device::ScreenHeight(), Device::ScreenDpi());
}

bool Input::GetKeyDown(std::string_view name) { return S().keysDown.contains(KeyName(name)); }
bool Input::GetKey(std::string_view name) { return S().keysHeld.contains(KeyName(name)); }
bool Input::GetKeyUp(std::string_view name) { return S().keysUp.contains(KeyName(name)); }
bool Input::GetMouseButtonDown(MouseButton b) { return S().buttonsDown[static_cast<int>(b)]; }
bool Input::GetMouseButton(MouseButton b) { return S().buttonsHeld[static_cast<int>(b)]; }
glm::vec2 Input::MousePosition() { return S().mouse; }
const std::string& Input::Text() { return S().text; }

namespace {
bool g_mouseLocked = false;
}

void Input::SetMouseLocked(bool locked) {
    // Remembered even when SDL video is not running, so MouseLocked tells what was last asked for,
    // not what SDL has applied.
    g_mouseLocked = locked;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}
bool Input::MouseLocked() { return g_mouseLocked; }

void Input::SetTextInputActive(bool active) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (active) SDL_StartTextInput();
    else SDL_StopTextInput();
}

}  // namespace platform

/*
 * Connects a particle simulation to a scene object: serialized fields are checked on reading,
 * gathered into one settings struct and handed to the simulation, which each Update then steps
 * with the object's current matrix. Playing, stopping and clearing also reach the systems found on
 * child objects, while each system steps only its own simulation. Enabled systems sit in one
 * shared list, which also tells the frame activity probe whether particles are still in motion.
 */
#include "platform/render/particle_system.h"

#include <algorithm>

#include "platform/app/frame_activity.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/render_codecs.h"
#include "platform/time/time.h"

namespace platform {

namespace {
// Particles a system may keep or emit at once; more is a typo, not an effect.
constexpr float kMaxParticleCount = 100000;
std::vector<ParticleSystem*>& Live() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

// An absent key gives the fallback, while a present key of another type, null included, is
// reported as an error under its name.
float Number(const nlohmann::json& j, const char* key, float fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) detail::FieldTypeError((std::string("a number for \"") + key + "\"").c_str(), j[key]);
    return detail::ReadFloat(j[key]);
}
}  // namespace

void FieldCodec<ParticleBurst>::Read(const nlohmann::json& j, ParticleBurst& v, ReadContext&) {
    if (!j.is_object()) detail::FieldTypeError("a burst {\"time\", \"count\", \"cycles\", \"interval\"}", j);
    v.time = Number(j, "time", 0.0f);
    // The cast drops fractions before the checks below: a count of 2.7 becomes 2, and cycles of
    // 0.5 becomes 0 and is refused.
    v.count = static_cast<int>(Number(j, "count", 10.0f));
    v.cycles = static_cast<int>(Number(j, "cycles", 1.0f));
    v.interval = Number(j, "interval", 0.1f);
    // The upper limits are compared as floats, before any rounding to int, so 100000 passes and
    // 100001 is refused.
    if (Number(j, "count", 10.0f) > kMaxParticleCount || Number(j, "cycles", 1.0f) > kMaxParticleCount ||
        v.count < 0 || v.cycles < 1 || v.interval < 0.0f)
        detail::FieldTypeError("a burst with count 0 to 100000, cycles 1 to 100000 and interval >= 0", j);
}

nlohmann::json FieldCodec<ParticleBurst>::Write(const ParticleBurst& v) {
    return {{"time", v.time}, {"count", v.count}, {"cycles", v.cycles}, {"interval", v.interval}};
}

void FieldCodec<ColorKey>::Read(const nlohmann::json& j, ColorKey& v, ReadContext& ctx) {
    if (!j.is_object() || !j.contains("color")) detail::FieldTypeError("a colour key {\"time\", \"color\"}", j);
    v.time = Number(j, "time", 0.0f);
    Color c;
    FieldCodec<Color>::Read(j["color"], c, ctx);
    v.color = c.ToVec4();
}

nlohmann::json FieldCodec<ColorKey>::Write(const ColorKey& v) {
    return {{"time", v.time}, {"color", {v.color.r, v.color.g, v.color.b, v.color.a}}};
}

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Live(); }

// The search result can include this system itself, which callers have already handled, so it is
// taken out. The hierarchy is searched on each call, so moving an object under another parent
// needs no bookkeeping here.
std::vector<ParticleSystem*> ParticleSystem::ChildSystems() const {
    auto all = GetGameObject().GetComponentsInChildren<ParticleSystem>(false);
    std::erase(all, this);
    return all;
}

void ParticleSystem::Play(bool withChildren) {
    // Passing false keeps the simulation from walking its own child list; children come from the
    // object hierarchy instead.
    _simulation.Play(false);
    if (withChildren)
        for (auto* child : ChildSystems()) child->_simulation.Play(false);
}

void ParticleSystem::Stop(bool withChildren) {
    _simulation.Stop(false);
    if (withChildren)
        for (auto* child : ChildSystems()) child->_simulation.Stop(false);
}

void ParticleSystem::Clear(bool withChildren) {
    _simulation.Clear(false);
    if (withChildren)
        for (auto* child : ChildSystems()) child->_simulation.Clear(false);
}

// Builds the settings from the fields alone and replaces the simulation's whole set. Values given
// through SetSettings() are not written back to the fields, so a later call here overwrites them.
void ParticleSystem::ApplyFields() {
    ParticleSettings s;
    s.duration = _duration;
    s.looping = _looping;
    s.startLifetime = _startLifetime;
    s.startSpeed = _startSpeed;
    s.startSize = _startSize;
    s.startRotation = _startRotation;
    s.angularVelocity = _angularVelocity;
    // The struct starts with one white entry, which would otherwise stay in the random pick beside
    // the configured colours.
    s.startColors.clear();
    for (const Color& c : _startColors) s.startColors.push_back(c.ToVec4());
    s.gravity = _gravity;
    s.drag = _drag;
    s.rate = _rate;
    s.bursts = _bursts;
    s.colorOverLife = _colorOverLife;
    s.sizeOverLife = _sizeOverLife;
    s.shape = _shape == "Sphere" ? EmitShape::Sphere : EmitShape::Cone;
    s.radius = _radius;
    s.angle = _angle;
    s.direction = _direction;
    s.maxParticles = _maxParticles;
    s.worldSpace = _worldSpace;
    s.seed = static_cast<uint32_t>(_seed);
    _simulation.SetSettings(s);
}

void ParticleSystem::Awake() { ApplyFields(); }

void ParticleSystem::OnEnable() {
    // The static initializer registers the probe once, at the first enable of any system; the
    // comma expression only supplies a value to store. The probe walks the shared list, so it
    // covers systems enabled later too.
    static const bool probe = (FrameActivity::AddProbe("particles", [] {
                                   for (const ParticleSystem* p : All())
                                       if (p->ParticleCount() > 0 || p->IsEmitting()) return true;
                                   return false;
                               }),
                               true);
    (void)probe;
    auto& list = Live();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void ParticleSystem::Start() {
    // Children are left out because each one decides by its own _playOnAwake in its own Start.
    if (_playOnAwake) _simulation.Play(false);
}

void ParticleSystem::EmitAt(const glm::vec3& worldPosition, int count) {
    glm::mat4 emitter = GetTransform().LocalToWorldMatrix();
    // Column 3 of the matrix holds the translation, so only the place changes; the object's
    // rotation and scale still shape the emission.
    emitter[3] = glm::vec4(worldPosition, 1.0f);
    _simulation.EmitFrom(emitter, count);
}

void ParticleSystem::Update() {
    const double dt = _useUnscaledTime ? Time::UnscaledDelta() : Time::Delta();
    // Passing the object's matrix on each step also ends the effect of an earlier EmitAt()
    // position.
    _simulation.Simulate(static_cast<float>(dt), GetTransform().LocalToWorldMatrix());
}

void ParticleSystem::OnDisable() { std::erase(Live(), this); }

void ParticleSystem::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("_playOnAwake", _playOnAwake);
    v("_duration", _duration);
    v("_looping", _looping);
    v("_startLifetime", _startLifetime);
    v("_startSpeed", _startSpeed);
    v("_startSize", _startSize);
    v("_startRotation", _startRotation);
    v("_angularVelocity", _angularVelocity);
    v("_startColors", _startColors);
    v("_gravity", _gravity);
    v("_drag", _drag, FieldRange::NonNegative());
    v("_rate", _rate, FieldRange::NonNegative(kMaxParticleCount));
    v("_bursts", _bursts);
    v("_colorOverLife", _colorOverLife);
    v("_sizeOverLife", _sizeOverLife);
    v("_shape", _shape);
    // Checked on reading because ApplyFields() treats anything other than "Sphere" as a cone,
    // which would hide a misspelt name.
    if (v.GetMode() == FieldVisitor::Mode::Read && _shape != "Cone" && _shape != "Sphere")
        throw FieldError("expected \"Cone\" or \"Sphere\", got \"" + _shape + "\"");
    v("_radius", _radius);
    v("_angle", _angle);
    v("_direction", _direction);
    v("_maxParticles", _maxParticles, FieldRange::Between(0, kMaxParticleCount));
    v("_worldSpace", _worldSpace);
    v("_seed", _seed);
    v("_useUnscaledTime", _useUnscaledTime);
    v("_material", _material);
    // Must follow the last field visit so the simulation gets the complete set; values read after
    // Awake then take effect at once.
    if (v.GetMode() == FieldVisitor::Mode::Read) ApplyFields();
}

void ParticleSystem::DumpState(nlohmann::json& out) const {
    out["particleCount"] = ParticleCount();
    out["isPlaying"] = IsPlaying();
    out["isEmitting"] = IsEmitting();
}

}  // namespace platform

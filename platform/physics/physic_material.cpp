/*
 * Loads, checks and shares physics materials. Load reads an asset through Parse and keeps the
 * result in a cache, so colliders naming the same file hold one object and see each other's edits.
 * The setters change that shared object, and the field codec connects materials to scene fields as
 * a path or null.
 */
#include "platform/physics/physic_material.h"

#include "platform/core/assets.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>

namespace platform {

namespace {

// The local static is built on first use, so it does not depend on the order in which globals are
// initialised. The cache owns a reference, which keeps a material alive even when no collider uses
// it.
std::map<std::string, std::shared_ptr<PhysicMaterial>>& Cache() {
    static std::map<std::string, std::shared_ptr<PhysicMaterial>> cache;
    return cache;
}

// The position of a name is the numeric value of its CombineMode: ReadCombine casts the index and
// ToJson indexes with the mode, so index 2 must stay "Multiply". The loop bound of 4 has to follow
// any change in length.
const char* const kCombineNames[] = {"Average", "Minimum", "Multiply", "Maximum"};

bool ReadCombine(const nlohmann::json& j, CombineMode& mode) {
    // Checked first because get<std::string>() throws on any other type.
    if (!j.is_string()) return false;
    for (int i = 0; i < 4; ++i)
        if (j.get<std::string>() == kCombineNames[i]) {
            mode = static_cast<CombineMode>(i);
            return true;
        }
    return false;
}

bool ReadNumber(const nlohmann::json& j, float& value) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d)) return false;
    value = static_cast<float>(d);
    return true;
}

}  // namespace

PhysicMaterial::PhysicMaterial(PhysicsMaterialDesc desc, std::string path) : _desc(desc), _path(std::move(path)) {}

// Accepts an object whose keys are all known and gives the first problem as the error. `error` may
// be null.
std::optional<PhysicsMaterialDesc> PhysicMaterial::Parse(const nlohmann::json& json, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<PhysicsMaterialDesc> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!json.is_object()) return fail("expected an object with friction, bounciness, frictionCombine, bounceCombine");
    // Keys that are absent keep the defaults of PhysicsMaterialDesc, so an empty object is valid.
    PhysicsMaterialDesc desc;
    // Walks the keys present instead of looking up the expected ones, so a misspelt key is
    // refused. "name" is accepted but its value is not used.
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (key == "friction") {
            if (!ReadNumber(*it, desc.friction) || desc.friction < 0) return fail("\"friction\" must be a number >= 0");
        } else if (key == "bounciness") {
            if (!ReadNumber(*it, desc.bounciness) || desc.bounciness < 0 || desc.bounciness > 1)
                return fail("\"bounciness\" must be a number from 0 to 1");
        } else if (key == "frictionCombine") {
            if (!ReadCombine(*it, desc.frictionCombine))
                return fail("\"frictionCombine\" must be \"Average\", \"Minimum\", \"Multiply\" or \"Maximum\"");
        } else if (key == "bounceCombine") {
            if (!ReadCombine(*it, desc.bounceCombine))
                return fail("\"bounceCombine\" must be \"Average\", \"Minimum\", \"Multiply\" or \"Maximum\"");
        } else if (key != "name") {
            return fail("unknown key \"" + key + "\"");
        }
    }
    return desc;
}

// Uses the same keys and combine names that Parse accepts.
nlohmann::json PhysicMaterial::ToJson(const PhysicsMaterialDesc& d) {
    return {{"friction", d.friction},
            {"bounciness", d.bounciness},
            {"frictionCombine", kCombineNames[static_cast<int>(d.frictionCombine)]},
            {"bounceCombine", kCombineNames[static_cast<int>(d.bounceCombine)]}};
}

std::shared_ptr<PhysicMaterial> PhysicMaterial::Load(const std::string& path, std::string* error) {
    // Keyed by the resolved file, so a different asset root reads its own.
    const std::string key = Assets::Resolve(path);
    // A hit returns the shared object as it is now, with any edits made through the setters; the
    // file is not read again until ClearCache.
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    std::string why;
    auto json = Assets::ReadJson(path, &why);
    if (!json) {
        if (error) *error = "physics material " + why;
        return nullptr;
    }
    auto desc = Parse(*json, &why);
    if (!desc) {
        if (error) *error = "physics material " + path + ": " + why;
        return nullptr;
    }
    auto material = std::make_shared<PhysicMaterial>(*desc, path);
    // Stored only on success, so a path that failed is tried afresh by the next Load.
    Cache()[key] = material;
    return material;
}

// Colliders that hold a material keep it. A later Load of the same path makes a new object, so
// edits to one no longer reach the other.
void PhysicMaterial::ClearCache() { Cache().clear(); }

void PhysicMaterial::SetFriction(float friction) {
    // Infinity and NaN keep the old value, and negatives become 0: -0.5 is stored as 0.
    _desc.friction = std::isfinite(friction) ? std::max(0.0f, friction) : _desc.friction;
    Edited();
}

void PhysicMaterial::SetBounciness(float bounciness) {
    // Limited to the range Parse accepts, so 1.4 is stored as 1; a value that is not finite
    // changes nothing.
    _desc.bounciness = std::isfinite(bounciness) ? std::clamp(bounciness, 0.0f, 1.0f) : _desc.bounciness;
    Edited();
}

void PhysicMaterial::SetFrictionCombine(CombineMode mode) {
    _desc.frictionCombine = mode;
    Edited();
}

void PhysicMaterial::SetBounceCombine(CombineMode mode) {
    _desc.bounceCombine = mode;
    Edited();
}

void FieldCodec<PhysicMaterialRef>::Read(const nlohmann::json& j, PhysicMaterialRef& v, ReadContext&) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) throw FieldError("expected the path of a physics material asset (\"assets/physics/x.json\") or null");
    std::string error;
    auto material = PhysicMaterial::Load(j.get<std::string>(), &error);
    // Turns the load error into a field error; v is assigned only after success, so a failure
    // leaves the previous material.
    if (!material) throw FieldError(error);
    v = std::move(material);
}

nlohmann::json FieldCodec<PhysicMaterialRef>::Write(const PhysicMaterialRef& v) {
    if (!v) return nullptr;
    if (v->Path().empty()) return PhysicMaterial::ToJson(v->Desc());  // made in code: show its values
    return v->Path();
}

}  // namespace platform

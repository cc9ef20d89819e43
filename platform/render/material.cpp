/*
 * Builds materials from JSON or code and lets objects with equal ones share an instance.
 * FromReference sends a path string to Load, which caches by path, and an inline object through
 * FromJson to Share, which looks for a live material of the same content. A material stores only
 * the values set on it, and the getters fall back to the shader's defaults. As instances are
 * shared, a change shows on every holder; Clone gives one that can be edited alone.
 */
#include "platform/render/material.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/app/frame_activity.h"
#include "platform/core/log.h"
#include "platform/core/assets.h"
#include "platform/render/shader_info.h"

namespace platform {

namespace {
// Atomic, so materials made on different threads get different ids. Counting starts at 1, so 0 is
// not handed out.
std::atomic<uint64_t> g_nextMaterialId{1};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Fills a local first, so `color` is untouched on failure, and alpha stays 1 when left out.
// "#FF8000" gives (1, 0.502, 0, 1), as 0x80 is 128 and 128 / 255 is 0.502. Array numbers are taken
// as they are, without clamping to 0..1.
bool ParseColor(const nlohmann::json& json, glm::vec4& color) {
    if (json.is_array() && (json.size() == 3 || json.size() == 4)) {
        glm::vec4 c(1.0f);
        for (size_t i = 0; i < json.size(); ++i) {
            if (!json[i].is_number()) return false;
            c[static_cast<int>(i)] = json[i].get<float>();
        }
        color = c;
        return true;
    }
    if (json.is_string()) {
        const std::string s = json.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        glm::vec4 c(1.0f);
        // The length is 7 or 9 here, so a second digit follows at every step of two.
        for (size_t i = 1, channel = 0; i < s.size(); i += 2, ++channel) {
            const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return false;
            c[static_cast<int>(channel)] = float(hi * 16 + lo) / 255.0f;
        }
        color = c;
        return true;
    }
    return false;
}

Material::Material(std::string shader) : _id(g_nextMaterialId++) { SetShader(std::move(shader)); }

// Keeps the looked-up info so that the getters need no search by name. Values already set stay,
// even those the new shader does not list.
void Material::SetShader(std::string shader) {
    _shader = std::move(shader);
    _info = ShaderLibrary::Find(_shader);
}

bool Material::IsTransparent() const { return _info && _info->transparent; }

void Material::SetColor(std::string_view name, const glm::vec4& color) {
    auto it = _colors.find(name);
    // Setting an equal value must not count as motion, or code that sets the same colour every
    // frame would keep reporting activity.
    if (it != _colors.end() && it->second == color) return;
    if (it != _colors.end()) it->second = color;
    else _colors.emplace(std::string(name), color);
    FrameActivity::NoteMotion();
}

void Material::SetFloat(std::string_view name, float value) {
    auto it = _floats.find(name);
    if (it != _floats.end() && it->second == value) return;
    if (it != _floats.end()) it->second = value;
    else _floats.emplace(std::string(name), value);
    FrameActivity::NoteMotion();
}

glm::vec4 Material::GetColor(std::string_view name) const {
    if (auto it = _colors.find(name); it != _colors.end()) return it->second;
    if (_info)
        for (const auto& [key, value] : _info->colors)
            if (key == name) return value;
    return glm::vec4(1.0f);
}

float Material::GetFloat(std::string_view name) const {
    if (auto it = _floats.find(name); it != _floats.end()) return it->second;
    if (_info)
        for (const auto& [key, value] : _info->floats)
            if (key == name) return value;
    return 0.0f;
}

// Stops at the first bad entry and drops the material, so a half-filled one does not get out.
// Property names are not checked against the shader's own.
std::shared_ptr<Material> Material::FromJson(const nlohmann::json& json, std::string_view where,
                                             std::string& error) {
    const std::string at(where);
    if (!json.is_object()) {
        error = at + ": a material must be a JSON object";
        return nullptr;
    }
    const std::string shader = json.value("shader", std::string("Lit"));
    // The constructor accepts an unknown shader and only leaves its info null, so the name has to
    // be refused here.
    if (!ShaderLibrary::Find(shader)) {
        error = at + ": unknown shader '" + shader + "' (known: " + ShaderLibrary::Names() + ")";
        return nullptr;
    }
    auto material = std::make_shared<Material>(shader);
    material->SetName(json.value("name", at));
    if (json.contains("colors")) {
        if (!json["colors"].is_object()) {
            error = at + ": \"colors\" must be an object of name: colour";
            return nullptr;
        }
        for (const auto& [name, value] : json["colors"].items()) {
            glm::vec4 color;
            if (!ParseColor(value, color)) {
                error = at + ": colour '" + name + "' must be [r, g, b(, a)] or \"#RRGGBB(AA)\", got " + value.dump();
                return nullptr;
            }
            material->SetColor(name, color);
        }
    }
    if (json.contains("floats")) {
        if (!json["floats"].is_object()) {
            error = at + ": \"floats\" must be an object of name: number";
            return nullptr;
        }
        for (const auto& [name, value] : json["floats"].items()) {
            if (!value.is_number()) {
                error = at + ": float '" + name + "' must be a number, got " + value.dump();
                return nullptr;
            }
            material->SetFloat(name, value.get<float>());
        }
    }
    return material;
}

std::shared_ptr<Material> Material::FromReference(const nlohmann::json& ref, std::string_view where,
                                                  std::string& error) {
    // Null means no material and leaves `error` alone; a caller must look at `error` to tell it
    // from a failure.
    if (ref.is_null()) return nullptr;
    if (ref.is_string()) {
        const std::string path = ref.get<std::string>();
        auto material = Load(path);
        if (!material) error = std::string(where) + ": material '" + path + "' could not be loaded";
        return material;
    }
    return Share(FromJson(ref, where, error));
}

// The lock is held while reading, so two threads asking for one path load it once. The cache holds
// strong pointers, so a loaded material lives until exit. Failures are not cached: the next call
// tries again and logs again.
std::shared_ptr<Material> Material::Load(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Material>> cache;
    const std::lock_guard lock(mutex);
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string error;
    const auto json = Assets::ReadJson(path, &error);
    if (!json) {
        Log::Error("Material: " + error);
        return nullptr;
    }
    auto material = FromJson(*json, path, error);
    if (!material) {
        Log::Error("Material: " + error);
        return nullptr;
    }
    if (!json->contains("name")) material->SetName(path);
    material->_path = path;
    cache.emplace(path, material);
    return material;
}

namespace {

// JSON objects and the property maps are sorted by key, so equal content gives equal text whatever
// order it was set in. ToJson leaves the name out, so it is added here; id and path do not count.
std::string ContentKey(const Material& m) {
    nlohmann::json key = m.ToJson();
    key["name"] = m.Name();
    return key.dump();
}

}  // namespace

// The registry holds weak pointers, so it keeps no material alive. Null passes through, which lets
// FromReference hand over a failed parse.
std::shared_ptr<Material> Material::Share(std::shared_ptr<Material> material) {
    if (!material) return material;
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<Material>> live;
    const std::string key = ContentKey(*material);
    const std::lock_guard lock(mutex);
    if (auto it = live.find(key); it != live.end()) {
        // An entry is filed under the content it had when shared. If a red material has since been
        // turned blue, its key no longer matches, and the new red one takes over the entry.
        if (auto shared = it->second.lock(); shared && ContentKey(*shared) == key) return shared;
    }
    static size_t sinceSweep = 0;
    // Runs once per 256 registrations: it keeps dead keys from piling up without scanning the map
    // on every call.
    if (++sinceSweep >= 256) {  // forget materials nobody holds any more
        std::erase_if(live, [](const auto& e) { return e.second.expired(); });
        sinceSweep = 0;
    }
    // Assignment, not emplace, which would leave an expired or edited entry in place.
    live[key] = material;
    return material;
}

// The constructor gives the copy its own id. The path is not copied, so the clone does not pass
// for the loaded asset.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(_shader);
    copy->_name = _name + " (instance)";
    copy->_colors = _colors;
    copy->_floats = _floats;
    return copy;
}

// Writes only the values set on this material, not the shader's defaults, and leaves out "colors"
// or "floats" when there are none.
nlohmann::json Material::ToJson() const {
    nlohmann::json out{{"shader", _shader}};
    for (const auto& [name, c] : _colors) out["colors"][name] = {c.r, c.g, c.b, c.a};
    for (const auto& [name, f] : _floats) out["floats"][name] = f;
    return out;
}

}  // namespace platform

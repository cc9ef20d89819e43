#pragma once
// A material: a built-in shader by name plus named colour and float properties.
// As a data asset (assets/materials/*.json):
//   {"shader": "Lit", "colors": {"_Color": [0.9, 0.3, 0.2, 1]}, "floats": {"_Smoothness": 0.6}}
// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
#include <nlohmann/json.hpp>
#include <glm/glm.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct ShaderInfo;

class Material {
public:
    explicit Material(std::string shader = "Lit");

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& ShaderName() const { return _shader; }
    void SetShader(std::string shader);            // unknown names draw nothing (logged once)
    const ShaderInfo* Shader() const { return _info; }  // nullptr for an unknown shader
    bool IsTransparent() const;

    void SetColor(std::string_view name, const glm::vec4& color);
    void SetFloat(std::string_view name, float value);
    // The property, else the shader's default, else white / 0.
    glm::vec4 GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool HasColor(std::string_view name) const { return _colors.find(name) != _colors.end(); }
    bool HasFloat(std::string_view name) const { return _floats.find(name) != _floats.end(); }
    const std::map<std::string, glm::vec4, std::less<>>& Colors() const { return _colors; }
    const std::map<std::string, float, std::less<>>& Floats() const { return _floats; }
    uint64_t Id() const { return _id; }  // unique, never reused

    // Parses a material object; nullptr and `error` (naming `where` and the field) on bad input.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& json, std::string_view where,
                                              std::string& error);
    // A material reference as written in data: a path string (loaded, shared) or an inline object.
    static std::shared_ptr<Material> FromReference(const nlohmann::json& ref, std::string_view where,
                                                   std::string& error);
    // Loads a material file (an asset path) once and shares it; nullptr plus a logged error on failure.
    static std::shared_ptr<Material> Load(const std::string& path);
    nlohmann::json ToJson() const;
    const std::string& Path() const { return _path; }  // the asset it was loaded from, or ""
    // A private copy with a new identity (edits to it leave the shared one alone).
    std::shared_ptr<Material> Clone() const;
    // The live material with the same name, shader and properties, else this
    // one, kept for the next: identical objects share one instance and draw
    // together. One edited since is no longer handed out for its old content.
    static std::shared_ptr<Material> Share(std::shared_ptr<Material> material);

private:
    std::string _name;
    std::string _path;
    std::string _shader;
    const ShaderInfo* _info = nullptr;
    std::map<std::string, glm::vec4, std::less<>> _colors;
    std::map<std::string, float, std::less<>> _floats;
    uint64_t _id;
};

// "[r,g,b(,a)]" or "#RRGGBB(AA)" to a colour; false when it is neither.
bool ParseColor(const nlohmann::json& json, glm::vec4& color);

}  // namespace platform

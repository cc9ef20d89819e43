/*
 * Tests how a Material is read from JSON, how it looks up values and how it is copied. FromJson
 * returns a material, or null with a message in `error` that names the file and the bad field. A
 * lookup takes the material's own value first and the shader's default otherwise.
 */
#include <gtest/gtest.h>

#include "platform/render/material.h"
#include "platform/render/shader_info.h"

using namespace platform;

TEST(Material, ReadsNamedPropertiesAndFallsBackToShaderDefaults) {
    std::string error;
    auto m = Material::FromJson(nlohmann::json::parse(R"({"shader": "LitTransparent",
        "colors": {"_Color": "#FF000080", "_Extra": [0, 1, 0]}, "floats": {"_Smoothness": 0.75}})"), "m.json", error);
    ASSERT_TRUE(m) << error;
    EXPECT_TRUE(m->IsTransparent());
    // The last two hex digits are the alpha: 0x80 is 128, so about 0.502.
    EXPECT_NEAR(m->GetColor("_Color").a, 128.0f / 255.0f, 1e-6f);
    // A colour of three numbers gets alpha 1.
    EXPECT_EQ(m->GetColor("_Extra"), glm::vec4(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(m->GetFloat("_Smoothness"), 0.75f);
    EXPECT_EQ(m->GetColor("_EmissionColor"), glm::vec4(0, 0, 0, 1));  // the shader's default
    // HasColor reports only what the material sets itself, although GetColor above still returned
    // the default.
    EXPECT_FALSE(m->HasColor("_EmissionColor"));
}

TEST(Material, BadDataIsRefusedWithTheFieldNamed) {
    // `message` is a part of the expected error. The unknown shader case stops after the first
    // known name, so new shaders do not break it.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"shader": "Glossy"})", "unknown shader 'Glossy' (known: Lit, "},
        {R"({"colors": {"_Color": [1, 0]}})", "colour '_Color' must be"},
        {R"({"colors": {"_Color": "#GG0000"}})", "colour '_Color' must be"},
        {R"({"floats": {"_Smoothness": "high"}})", "float '_Smoothness' must be a number"},
        {R"([1, 2])", "must be a JSON object"},
    };
    // A refusal is a null result plus an error with both the fault and the source name, so the
    // broken file can be found.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(Material::FromJson(nlohmann::json::parse(c.json), "bad.json", error), nullptr) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    }
}

TEST(Material, CloneIsIndependent) {
    Material shared("Unlit");
    shared.SetColor("_Color", {1, 0, 0, 1});
    auto copy = shared.Clone();
    copy->SetColor("_Color", {0, 0, 1, 1});
    // A copy gets its own id, so the two can be told apart even while their values are equal.
    EXPECT_NE(copy->Id(), shared.Id());
    // Changing the copy must leave the source red.
    EXPECT_EQ(shared.GetColor("_Color"), glm::vec4(1, 0, 0, 1));
}

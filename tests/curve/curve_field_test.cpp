/*
 * Loads scene files whose component has a Curve field and checks that the keys arrive, or that a
 * malformed key makes the whole load fail with the field named in the log.
 */
#include <gtest/gtest.h>

#include "platform/curve/curve_field.h"
#include "platform/scene/component_registry.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

struct CurveHolder : Component {
    Curve _shakeCurve;
    // The string is both the key in the scene file and the field name in error messages.
    void VisitFields(FieldVisitor& v) override { v("_shakeCurve", _shakeCurve); }
};

class CurveFieldTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::Register<CurveHolder>("CurveHolder");
    }
};

TEST_F(CurveFieldTest, SceneFilesWriteCurvesAsKeyLists) {
    Scene* scene = SceneManager::LoadSceneNow(TempScene("curve", R"({"objects": [{"name": "Shake", "components": [
        {"type": "CurveHolder", "_shakeCurve": [[0, 0, 0, 0], {"time": 1, "value": 2}]}]}]})"));
    ASSERT_TRUE(scene);
    auto* holder = scene->RootObjects()[0]->GetComponent<CurveHolder>();
    // Keys may be arrays or objects, mixed in one list. With flat tangents the midpoint is halfway
    // between the values: 0.5 * 2 = 1.
    EXPECT_NEAR(holder->_shakeCurve.Evaluate(0.5f), 1.0f, 1e-5f);
    // Past the last key at time 1 the curve holds that key's value.
    EXPECT_EQ(holder->_shakeCurve.Evaluate(3.0f), 2.0f);

    EXPECT_FALSE(SceneManager::LoadSceneNow(TempScene("bad_curve", R"({"objects": [{"name": "Shake", "components": [
        {"type": "CurveHolder", "_shakeCurve": [{"time": 0}]}]}]})")));
    EXPECT_TRUE(Log::Contains("CurveHolder._shakeCurve"));
    EXPECT_TRUE(Log::Contains("no \"value\""));
}

}  // namespace

/*
 * Checks that component classes can register themselves from static objects before main, and what
 * happens when two classes claim one name. kLamp enters RegistrarLamp during static
 * initialization, and both tests depend on that entry. On a clash a direct Register throws, while
 * a ComponentRegistrar leaves its message in StartupErrors, which is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <typeinfo>

#include "platform/core/component.h"
#include "platform/scene/component_registry.h"

using namespace platform;

namespace {

struct RegistrarLamp : Component {
    bool on = false;
    void Switch() { on = !on; }
};
struct RegistrarImpostor : Component {};

// As a game's own unit writes it, beside the class.
const ComponentRegistrar<RegistrarLamp> kLamp("RegistrarLamp", [](auto& type) {
    type.Operation("Switch", &RegistrarLamp::Switch);
});

TEST(ComponentRegistrarTest, AUnitRegistersItsOwnClassesBeforeMain) {
    const ComponentType* type = ComponentRegistry::Find("RegistrarLamp");
    ASSERT_TRUE(type);
    EXPECT_TRUE(type->operations.count("Switch"));
    EXPECT_TRUE(ComponentRegistry::Find("LevelController")) << "the game's units register themselves too";
    EXPECT_TRUE(ComponentRegistry::Find("DebugMenu")) << "and the toolkit's";
    EXPECT_EQ(ComponentRegistry::StartupErrors(), "");
}

TEST(ComponentRegistrarTest, ASecondClassUnderATakenNameIsRefusedNamingBoth) {
    ComponentRegistry::Register<RegistrarLamp>("RegistrarLamp");  // the same class again: fine
    EXPECT_THROW(ComponentRegistry::Register<RegistrarImpostor>("RegistrarLamp"), std::logic_error);

    {
        // An exception that escaped a static object's constructor would end the program before
        // main, so this path must keep the error as text instead of throwing.
        ComponentRegistrar<RegistrarImpostor> clash("RegistrarLamp");  // as a static registrar would, before main
    }
    const std::string errors = ComponentRegistry::StartupErrors();
    // The errors are copied and then cleared before the checks, so the clash made on purpose does
    // not show up in a test that expects none.
    ComponentRegistry::ClearStartupErrors();
    EXPECT_NE(errors.find("Two component classes are registered as \"RegistrarLamp\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("RegistrarLamp and"), std::string::npos) << errors;
    EXPECT_NE(errors.find("RegistrarImpostor"), std::string::npos) << errors;
    EXPECT_TRUE(*ComponentRegistry::Find("RegistrarLamp")->cls == typeid(RegistrarLamp)) << "the first class keeps the name";
}

}  // namespace

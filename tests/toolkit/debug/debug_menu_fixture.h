/*
 * Gives each test an empty scene with one DebugMenu and a separate owner object, plus short ways
 * to register an action and read back child names. SetUp has to run first, because both helpers go
 * through the menu pointer it fills in.
 */
#pragma once
// A headless engine with a DebugMenu placed in an empty scene, no interface.
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "tests/support/engine_fixture.h"
#include "toolkit/debug/debug_menu.h"

namespace test {

class DebugMenuTest : public EngineTest {
protected:
    using DebugMenu = Orvane::DebugMenu::DebugMenu;
    using DebugObject = Orvane::DebugMenu::DebugObject;
    using Element = Orvane::DebugMenu::DebugMenuElements::DebugMenuElement;

    void SetUp() override {
        EngineTest::SetUp();
        if (!Orvane::kDebugMenuEnabled) GTEST_SKIP() << "the debug menu is switched off in this build";
        EmptyScene("debug_menu");
        menuObject = platform::GameObject::Create("DebugMenu");
        menu = menuObject->AddComponent<DebugMenu>();
        owner = platform::GameObject::Create("Owner");
    }

    // Children names of the element at `path` ("" for the root), in child order.
    std::vector<std::string> Names(const std::string& path = "") const {
        std::vector<std::string> names;
        auto e = path.empty() ? menu->Root() : menu->GetElementAtPath(path);
        // A path that finds no element gives an empty list, the same answer as an element without
        // children.
        if (e)
            for (auto& c : e->Childs()) names.push_back(c->ElementName());
        return names;
    }
    void Action(const std::string& path, std::vector<std::string>* calls = nullptr) {
        // The lambda copies the path but keeps the raw vector pointer, so the vector must outlive
        // every selection of the entry.
        menu->RegisterAction(path, DebugObject::Of(owner), [calls, path](const DebugObject&) {
            if (calls) calls->push_back(path);
        });
    }

    platform::GameObject* menuObject = nullptr;
    platform::GameObject* owner = nullptr;
    DebugMenu* menu = nullptr;
};

}  // namespace test

// The debug menu's model: paths, sibling order, guarded callbacks, parameters, the sweep.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/toolkit/debug/debug_menu_fixture.h"

using namespace Orvane::DebugMenu;
using namespace Orvane::DebugMenu::DebugMenuElements;
using Strings = std::vector<std::string>;

namespace {

using test::DebugMenuTest;

// Leading and doubled slashes yield empty segments, while a single trailing slash adds none: "/A"
// gives "" and "A", but "A/B/" gives just "A" and "B". The slash inside "</color>" belongs to the
// tag and does not split.
TEST(DebugMenuPath, SplitsOnSlashesButNotInsideTags) {
    struct Case {
        const char* path;
        Strings segments;
    } cases[] = {
        {"", {}},
        {"A", {"A"}},
        {"A/B/C", {"A", "B", "C"}},
        {"A/B/", {"A", "B"}},
        {"/A", {"", "A"}},
        {"A//B", {"A", "", "B"}},
        {"<color=red>Red</color>/X", {"<color=red>Red</color>", "X"}},
        {"<b>One</b>/<b>Two</b>", {"<b>One</b>", "<b>Two</b>"}},
    };
    for (auto& c : cases) EXPECT_EQ(DebugMenu::GetSplitedPath(c.path), c.segments) << c.path;
}

TEST_F(DebugMenuTest, RegistrationCreatesAndReusesBranches) {
    Action("Level/Restart");
    Action("Level/Skip");
    // The pointer is kept so that the next registration can be shown to reuse this very element,
    // not one that merely has the same name.
    auto skip = menu->GetElementAtPath("Level/Skip");
    Action("Level/Skip/");  // a trailing slash names the same element
    EXPECT_EQ(menu->GetElementAtPath("Level/Skip"), skip);
    EXPECT_EQ(Names(), Strings({"Level"}));
    EXPECT_EQ(Names("Level"), Strings({"Restart", "Skip"}));
    EXPECT_EQ(menu->GetElementAtPath("Level/Restart")->AbsolutePath(), "/Level/Restart");
    // Lookup also accepts the absolute form that AbsolutePath returns. Registration differs, as
    // "/Odd" below shows: there the leading slash counts as an empty first segment.
    EXPECT_EQ(menu->GetElementAtPath("/Level/Restart"), menu->GetElementAtPath("Level/Restart"));
    EXPECT_EQ(menu->GetElementAtPath("Level")->Depth(), 1);
    EXPECT_EQ(menu->GetElementAtPath("Level/Skip")->Depth(), 2);
    EXPECT_EQ(menu->Root()->AttachedObject(), DebugObject::Of(menu));
    // A leading slash registers under a child of the root with an empty name.
    Action("/Odd");
    // The empty name sorts ahead of "Level", so the new branch comes first although it was
    // registered last.
    EXPECT_EQ(Names(), Strings({"", "Level"}));
    EXPECT_EQ(Names("A//"), Strings{});
}

TEST_F(DebugMenuTest, RegisteringAgainReplacesTheCallbacksAndKeepsTheElement) {
    std::vector<std::string> calls;
    menu->RegisterAction("A/Go", DebugObject::Of(owner), [&](const DebugObject&) { calls.push_back("first"); });
    auto element = menu->GetElementAtPath("A/Go");
    menu->RegisterAction("A/Go", DebugObject::Of(menuObject), [&](const DebugObject&) { calls.push_back("second"); });
    EXPECT_EQ(menu->GetElementAtPath("A/Go"), element);
    // The second call passes menuObject, yet the element keeps the owner given first; only the
    // callback is swapped.
    EXPECT_EQ(element->AttachedObject(), DebugObject::Of(owner));
    element->OnElementSelectedSafe();
    EXPECT_EQ(calls, Strings({"second"}));
}

// The kind of an existing element is fixed: a path already held by a branch or an action rejects a
// different kind by throwing, and the tree stays as it was.
TEST_F(DebugMenuTest, RegistrationOfAnotherKindFailsAndStoresNothing) {
    Action("A/B/C");
    auto noop = [](const DebugObject&) {};
    EXPECT_THROW(menu->RegisterAction("A/B", DebugObject(), noop), std::invalid_argument);  // a branch
    EXPECT_THROW(menu->RegisterWatcher("A/B/C", DebugObject(), [](const DebugObject&) { return ""; }),
                 std::invalid_argument);
    // An empty path splits into no segments, so there is no name to register an entry under.
    EXPECT_THROW(menu->RegisterAction("", DebugObject(), noop), std::invalid_argument);
    // The cast gives null if the rejected watcher had taken the action's place, so this checks
    // that the old element survived the throw.
    EXPECT_NE(dynamic_cast<DebugMenuActionElement*>(menu->GetElementAtPath("A/B/C").get()), nullptr);
}

// Registration order is mixed on purpose, so the result can come only from sorting. Toggles are
// ordered among the actions, not in a group of their own.
TEST_F(DebugMenuTest, SiblingsListWatchersFirstThenPathsInOrder) {
    Action("M/b action");
    menu->RegisterWatcher("M/z watcher", DebugObject(), [](const DebugObject&) { return "z"; });
    Action("M/A action");
    menu->RegisterToggle("M/c toggle", DebugObject(), [](const DebugObject&) { return true; },
                         [](bool, const DebugObject&) {});
    menu->RegisterWatcher("M/a watcher", DebugObject(), [](const DebugObject&) { return "a"; });
    Action("M/a action");
    // Letter case only breaks ties, with lower case first: "a action", "A action", "b action". A
    // plain byte comparison would put "A action" ahead of both.
    EXPECT_EQ(Names("M"), Strings({"a watcher", "z watcher", "a action", "A action", "b action", "c toggle"}));
}

// Removing the leaf empties C, and removing C empties B, so both go too. The climb stops at A
// because it still holds Other; once Other is removed, A goes as well.
TEST_F(DebugMenuTest, UnregisteringPrunesEmptiedBranchesUpward) {
    Action("A/B/C/Leaf");
    Action("A/Other");
    // Holding these pointers keeps the elements alive after they leave the tree, so their validity
    // and parent can still be read.
    auto b = menu->GetElementAtPath("A/B");
    auto leaf = menu->GetElementAtPath("A/B/C/Leaf");
    menu->UnregisterElement("A/B/C/Leaf");
    EXPECT_EQ(Names("A"), Strings({"Other"}));
    EXPECT_FALSE(leaf->IsValid());
    EXPECT_FALSE(b->IsValid());
    EXPECT_EQ(b->Parent(), nullptr);
    menu->UnregisterElement("A/Other");
    EXPECT_EQ(Names(), Strings{});
    menu->UnregisterElement("A/Nothing");  // names nothing: nothing happens
    menu->UnregisterElement("");
    // The root is exempt from pruning: it stays valid with no children left and when the empty
    // path is unregistered.
    EXPECT_TRUE(menu->Root()->IsValid());
}

TEST_F(DebugMenuTest, UnregisteringABranchLeavesItsDescendantsAlone) {
    Action("A/B/Leaf");
    Action("A/Keep");
    auto leaf = menu->GetElementAtPath("A/B/Leaf");
    menu->UnregisterElement("A/B");
    EXPECT_EQ(Names("A"), Strings({"Keep"}));
    // Only the named branch is taken out. The leaf still reports itself valid although no path
    // reaches it now, so IsValid alone does not prove that an element is in the menu.
    EXPECT_TRUE(leaf->IsValid());
}

TEST_F(DebugMenuTest, ActionsNeverOpenABranchAndBranchesDo) {
    std::vector<std::string> calls;
    Action("A/Go", &calls);
    Action("A/Go/Below", &calls);  // turns the action into a branch
    menu->GetElementAtPath("A")->OnElementSelectedSafe();
    menu->GetElementAtPath("A/Go")->OnElementSelectedSafe();
    // Selecting A/Go runs its own callback once even though it now has a child, and it neither
    // runs Below nor joins the selection hierarchy.
    EXPECT_EQ(calls, Strings({"A/Go"}));
    ASSERT_EQ(menu->SelectionHierarchy().size(), 1u);
    EXPECT_EQ(menu->SelectionHierarchy()[0], menu->GetElementAtPath("A"));
}

TEST_F(DebugMenuTest, SelectingCutsTheHierarchyAtTheElementsDepth) {
    Action("A/B/C/Leaf");
    Action("A/X/Leaf");
    menu->GetElementAtPath("A")->OnElementSelectedSafe();
    menu->GetElementAtPath("A/B")->OnElementSelectedSafe();
    menu->GetElementAtPath("A/B/C")->OnElementSelectedSafe();
    EXPECT_EQ(menu->SelectionHierarchy().size(), 3u);
    // A/X has depth 2, so only the entries above that depth are kept: A, A/B, A/B/C becomes A,
    // A/X.
    menu->GetElementAtPath("A/X")->OnElementSelectedSafe();
    ASSERT_EQ(menu->SelectionHierarchy().size(), 2u);
    EXPECT_EQ(menu->SelectionHierarchy()[1], menu->GetElementAtPath("A/X"));
    // An element unregistered while its button was shown is not opened.
    auto stale = menu->GetElementAtPath("A/X/Leaf");
    menu->UnregisterElement("A/B");
    stale->Invalidate();
    // The qualified call bypasses virtual dispatch, so the base element's opening code runs
    // instead of the action's override. The element was invalidated just before, so the hierarchy
    // keeps its two entries.
    stale->DebugMenuElement::OnElementSelected();
    EXPECT_EQ(menu->SelectionHierarchy().size(), 2u);
}

TEST_F(DebugMenuTest, AFailingCallbackIsLoggedAndContained) {
    menu->RegisterAction("A/Throws", DebugObject(), [](const DebugObject&) { throw std::runtime_error("boom"); });
    // An int is not a std::exception, so a handler for that type alone would let this one escape.
    // Both kinds must be caught for the menu to carry on.
    menu->RegisterAction("A/Throws int", DebugObject(), [](const DebugObject&) { throw 7; });
    EXPECT_NO_THROW(menu->GetElementAtPath("A/Throws")->OnElementSelectedSafe());
    EXPECT_NO_THROW(menu->GetElementAtPath("A/Throws int")->OnElementSelectedSafe());
    ASSERT_EQ(platform::Log::Entries().size(), 2u);
    EXPECT_EQ(platform::Log::Entries()[0].level, platform::LogLevel::Exception);
    // The log message joins the absolute path, with its leading slash, to the exception's text, so
    // a failure can be traced to its entry.
    EXPECT_NE(platform::Log::Entries()[0].message.find("/A/Throws: boom"), std::string::npos);
    EXPECT_NE(platform::Log::Entries()[1].message.find("int"), std::string::npos);
}

TEST_F(DebugMenuTest, LabelsColourTrueAndFalseAndShowFailures) {
    // "Falsehood" checks that colouring works on plain text and not on whole words: its first five
    // letters are coloured and "hood" is left outside the tag.
    std::string text = "Ready: True, Falsehood";
    menu->RegisterWatcher("W/Text", DebugObject(), [&](const DebugObject&) { return text; });
    menu->RegisterWatcher("W/Fails", DebugObject(), [](const DebugObject&) -> std::string {
        throw std::runtime_error("no text");
    });
    // Calling an empty std::function throws std::bad_function_call, so an unset callback ends up
    // as error text in the label, just like a callback that throws.
    menu->RegisterWatcher("W/Unset", DebugObject(), nullptr);
    bool on = true;
    menu->RegisterToggle("W/Sound", DebugObject(), [&](const DebugObject&) { return on; },
                         [&](bool state, const DebugObject&) { on = state; });
    menu->RegisterActionWithParameter("W/Trueish", DebugObject(), "Speed", [](const DebugObject&, const DebugObject&) {});
    auto label = [&](const char* path) { return menu->GetElementAtPath(path)->GetUserStringSafe(); };
    EXPECT_EQ(label("W/Text"), "Ready: <color=lime>True</color>, <color=red>False</color>hood");
    EXPECT_NE(label("W/Fails").find("no text"), std::string::npos);
    EXPECT_NE(label("W/Unset").find("bad_function_call"), std::string::npos);
    EXPECT_EQ(label("W/Sound"), "<b><color=lime>[ON]</color></b> Sound");
    menu->GetElementAtPath("W/Sound")->OnElementSelectedSafe();
    EXPECT_FALSE(on);
    EXPECT_EQ(label("W/Sound"), "<b><color=red>[OFF]</color></b> Sound");
    // The entry's name is coloured by the same rule as watcher text, so "Trueish" is split after
    // "True". The parameter set's name goes in front, in yellow brackets.
    EXPECT_EQ(label("W/Trueish"), "<b><color=yellow>[Speed]</color></b> <color=lime>True</color>ish");
    EXPECT_TRUE(platform::Log::Entries().empty());  // labels log nothing
}

// Registering one such action creates two elements: the action itself and a child named PARAM,
// which points back to the action through AssociatedElement.
TEST_F(DebugMenuTest, AnActionWithAParameterIsABranchWithItsList) {
    menu->RegisterActionWithParameter("T/Scale", DebugObject(), "Speed", [](const DebugObject&, const DebugObject&) {});
    auto element = std::dynamic_pointer_cast<DebugMenuActionWithParameterElement>(menu->GetElementAtPath("T/Scale"));
    ASSERT_TRUE(element);
    EXPECT_TRUE(element->RequireParameter());
    EXPECT_EQ(Names("T/Scale"), Strings({"PARAM"}));
    auto list = std::dynamic_pointer_cast<DebugMenuParameterListElement>(menu->GetElementAtPath("T/Scale/PARAM"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->AssociatedElement(), element);
    EXPECT_EQ(list->UIType(), DebugMenuElementUIType::Parameter);
}

TEST_F(DebugMenuTest, ParameterSetsAreCopiedAndFiltered) {
    for (int v : {1, 2, 3, 4, 5, 6}) menu->RegisterParameter("N", "n" + std::to_string(v), DebugObject::Value(v));
    // Wraps a plain int test as a filter. As is checked before it is dereferenced, so a value of
    // another type is dropped from the set.
    auto keep = [](bool (*test)(int)) {
        return [test](const DebugObject& o) { return o.As<int>() && test(*o.As<int>()); };
    };
    menu->RegisterParameterFilter("N", "even", keep([](int v) { return v % 2 == 0; }));
    menu->RegisterParameterFilter("N", "even", keep([](int) { return false; }));  // ignored: the key is taken
    menu->RegisterParameterFilter("N", "big", keep([](int v) { return v > 3; }));
    // Parameter paths keep a trailing empty segment, unlike menu paths. "N/big/" therefore applies
    // this filter after "big", and 4, 5, 6 is cut down to 6.
    menu->RegisterParameterFilter("N", "", keep([](int v) { return v == 6; }));
    struct Case {
        const char* path;
        Strings labels;
    } cases[] = {
        {"N", {"n1", "n2", "n3", "n4", "n5", "n6"}},
        {"N/even", {"n2", "n4", "n6"}},
        {"N/even/big", {"n4", "n6"}},
        {"N/unknown", {"n1", "n2", "n3", "n4", "n5", "n6"}},
        {"N/big/", {"n6"}},
    };
    // The first segment names the set and the later ones filter it in turn: "N/even/big" goes from
    // 2, 4, 6 to 4, 6. A key with no filter is passed over and removes nothing.
    for (auto& c : cases) {
        auto set = menu->GetDebugMenuParameters(c.path);
        ASSERT_TRUE(set) << c.path;
        EXPECT_EQ(set->ParametersLabel(), c.labels) << c.path;
    }
    EXPECT_EQ(menu->GetDebugMenuParameters("Missing/even"), nullptr);
    EXPECT_EQ(menu->GetDebugMenuParameters("N")->Count(), 6);  // the registered set never changes
    auto copy = menu->GetDebugMenuParameters("N");
    copy->RemoveAt(0);
    // Indexes outside the list are ignored, so only the removal at 0 counts and six becomes five.
    copy->RemoveAt(-1);
    copy->RemoveAt(99);
    EXPECT_EQ(copy->Count(), 5);
    EXPECT_EQ(menu->GetDebugMenuParameters("N")->Count(), 6);
    menu->UnregisterParameterFilter("N", "even");
    // With "even" removed the key is unknown again and all six values pass. The duplicate
    // registered earlier was discarded, not queued; had it taken over, the count would be 0.
    EXPECT_EQ(menu->GetDebugMenuParameters("N/even")->Count(), 6);
}

TEST_F(DebugMenuTest, UnregisteringAParameterRemovesTheFirstEqualValue) {
    menu->RegisterParameter("P", "a", DebugObject::Value(std::string("x")));
    menu->RegisterParameter("P", "b", DebugObject::Value(std::string("x")));
    menu->RegisterParameter("P", "c", DebugObject::Value(std::string("y")));
    // The match goes by value and the label is ignored, so "whatever" still removes "a". Entry "b"
    // holds an equal value but stays, because one call removes one parameter.
    menu->UnregisterParameter("P", "whatever", DebugObject::Value(std::string("x")));
    EXPECT_EQ(menu->GetDebugMenuParameters("P")->ParametersLabel(), Strings({"b", "c"}));
    menu->UnregisterParameter("Q", "a", DebugObject::Value(1));  // no such set: nothing
    bool called = false;
    // A request on an existing set leaves the callback uncalled here, while one on a missing set
    // calls back at once with an absent object. Callers must be ready for that value.
    menu->RequestDebugMenuParameter("P", [&](const DebugObject&) { called = true; });
    EXPECT_FALSE(called);
    menu->RequestDebugMenuParameter("Q", [&](const DebugObject& o) { called = !o.IsPresent(); });
    EXPECT_TRUE(called);
}

TEST_F(DebugMenuTest, TheSweepDropsEntriesOfDestroyedOwnersAndAbsentParameters) {
    platform::GameObject* doomed = platform::GameObject::Create("Doomed");
    auto noop = [](const DebugObject&) {};
    menu->RegisterAction("Gone/Only", DebugObject::Of(doomed), noop);
    menu->RegisterAction("Mixed/Gone", DebugObject::Of(doomed), noop);
    menu->RegisterAction("Mixed/Stays", DebugObject::Of(owner), noop);
    // An entry registered without an owner is not the same as one whose owner was destroyed: the
    // sweep leaves it alone.
    menu->RegisterAction("Mixed/NoOwner", DebugObject(), noop);
    menu->RegisterParameter("P", "absent", DebugObject());
    menu->RegisterParameter("P", "doomed", DebugObject::Of(doomed));
    platform::DestroyImmediate(doomed);
    menu->CheckMenuForDestroyedObject();
    // "Gone" held nothing but the doomed entry, so the emptied branch is pruned along with it,
    // while "Mixed" still has two children.
    EXPECT_EQ(Names(), Strings({"Mixed"}));
    EXPECT_EQ(Names("Mixed"), Strings({"NoOwner", "Stays"}));
    // Parameters take the plain absent test: a destroyed object stays offered.
    EXPECT_EQ(menu->GetDebugMenuParameters("P")->ParametersLabel(), Strings({"doomed"}));
}

TEST_F(DebugMenuTest, ShowingPrunesNothingButTheNextRefreshDoes) {
    Action("A/B/Leaf");
    Action("A/Keep");
    menu->GetElementAtPath("A")->OnElementSelectedSafe();
    menu->GetElementAtPath("A/B")->OnElementSelectedSafe();
    // Removing the only leaf also takes A/B out of the tree, but the selection hierarchy goes on
    // listing it until a refresh.
    menu->UnregisterElement("A/B/Leaf");  // hidden: the branch keeps its stale entry
    menu->SetVisible(true);
    EXPECT_EQ(menu->SelectionHierarchy().size(), 2u);
    menu->RefreshCurrentUI(false);
    // The refresh drops A/B, which is gone from the tree. A stays open because Keep still holds it
    // in place.
    EXPECT_EQ(menu->SelectionHierarchy().size(), 1u);
    menu->SetVisible(false);
    EXPECT_EQ(menu->SelectionHierarchy().size(), 1u);  // hiding keeps the open branch
}

TEST_F(DebugMenuTest, PinOperationsNeedAWatcher) {
    Action("A/Go");
    menu->RegisterWatcher("A/W", DebugObject(), [](const DebugObject&) { return "w"; });
    auto watcher = menu->GetElementAtPath("A/W");
    EXPECT_FALSE(DebugMenu::IsWatcherPinned(DebugObject::Shared(watcher)));
    // Asking about the pin state is strict and throws for an action or a plain value, whereas the
    // two pin calls below take the same wrong kinds quietly.
    EXPECT_THROW(DebugMenu::IsWatcherPinned(DebugObject::Shared(menu->GetElementAtPath("A/Go"))), std::invalid_argument);
    EXPECT_THROW(DebugMenu::IsWatcherPinned(DebugObject::Value(3)), std::invalid_argument);
    EXPECT_NO_THROW(menu->PinWatcher("A/Go"));  // wrong kind, or no interface: nothing
    EXPECT_NO_THROW(DebugMenu::SetPinWatcher(true, DebugObject::Value(3)));
}

}  // namespace

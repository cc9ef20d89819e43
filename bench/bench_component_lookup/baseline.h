#pragma once
// The dynamic_cast lookups the engine used to make, in their own translation
// unit so the compiler cannot see the classes and fold the casts away.
#include <vector>

namespace platform {
class GameObject;
class Graphic;
class Selectable;
}  // namespace platform

// First component that is a Selectable (dynamic_cast over the list).
platform::Selectable* BaselineFirstSelectable(const platform::GameObject& go);
// Every Graphic, into a fresh vector (the old GetComponents).
std::vector<platform::Graphic*> BaselineGraphicsByValue(const platform::GameObject& go);
// Every Graphic, into the caller's buffer.
void BaselineGraphics(const platform::GameObject& go, std::vector<platform::Graphic*>& out);

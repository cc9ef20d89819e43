#pragma once
// A call that an interface event makes, written in scene files as
//   {"target": 12, "component": "LevelController", "operation": "NextLevel", "argument": 3}
// (argument optional). The operation is one the component registry lists as
// scene-callable for that type.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/scene/field_visitor.h"

namespace platform {

struct UiCall {
    Ref<GameObject> target;
    std::string component;
    std::string operation;
    nlohmann::json argument;  // null: none

    // Runs the call; false (and a log entry naming `source`) when the target, the
    // component or the operation is missing. Errors the operation raises are logged.
    bool Invoke(const std::string& source) const;
};

// Runs every call in order.
void InvokeAll(const std::vector<UiCall>& calls, const std::string& source);

template <>
struct FieldCodec<UiCall> {
    static void Read(const nlohmann::json& j, UiCall& v, ReadContext& ctx);
    static nlohmann::json Write(const UiCall& v);
};

// A copied button calls the copy of its target when the target was copied too.
template <>
struct FieldCopy<UiCall> {
    static void Copy(const UiCall& from, UiCall& to, CopyContext& ctx) {
        to = from;
        FieldCopy<Ref<GameObject>>::Copy(from.target, to.target, ctx);
    }
};

}  // namespace platform

/*
 * Reads, writes and runs calls that name a target object, a component type and an operation. Read
 * checks the names against the component registry when the data is loaded; Invoke looks up the
 * target and its component afresh on each run, since either may have gone by then.
 */
#include "platform/ui/ui_call.h"

#include "platform/core/log.h"
#include "platform/scene/component_registry.h"

namespace platform {

bool UiCall::Invoke(const std::string& source) const {
    GameObject* go = target.GetOrNull();
    if (!go) {
        Log::Error(source + ": the target of " + component + "." + operation + " is missing or destroyed");
        return false;
    }
    const ComponentType* type = ComponentRegistry::Find(component);
    if (!type) {
        Log::Error(source + ": unknown component type '" + component + "'");
        return false;
    }
    for (auto& c : go->Components()) {
        // The first live component that passes the type test takes the call; later matches on the
        // same object are not tried.
        if (c->IsDestroying() || !type->isInstance(c.get())) continue;
        return ComponentRegistry::Invoke(*c, operation, argument);
    }
    Log::Error(source + ": " + go->HierarchyPath() + " has no " + component);
    return false;
}

void InvokeAll(const std::vector<UiCall>& calls, const std::string& source) {
    // A call may change the list (a button that rebuilds its own menu): run a copy.
    std::vector<UiCall> copy = calls;
    // Results are ignored, so a call that returns false does not stop the ones after it.
    for (const auto& call : copy) call.Invoke(source);
}

void FieldCodec<UiCall>::Read(const nlohmann::json& j, UiCall& v, ReadContext& ctx) {
    if (!j.is_object()) detail::FieldTypeError("a call {\"target\", \"component\", \"operation\"}", j);
    for (auto& [key, _] : j.items()) {
        // Unknown keys are refused, so a misspelt "argument" is an error instead of a call that
        // runs without one.
        if (key != "target" && key != "component" && key != "operation" && key != "argument")
            throw FieldError("unknown call field \"" + key + "\"");
    }
    if (!j.contains("target") || !j.contains("component") || !j.contains("operation"))
        throw FieldError("a call needs \"target\", \"component\" and \"operation\"");
    if (!j["component"].is_string() || !j["operation"].is_string())
        throw FieldError("a call's \"component\" and \"operation\" are names");
    // The target and the names are written to v before the registry checks below, so v may be half
    // filled when this throws.
    FieldCodec<Ref<GameObject>>::Read(j["target"], v.target, ctx);
    v.component = j["component"].get<std::string>();
    v.operation = j["operation"].get<std::string>();
    // Refused at load: a typo would otherwise only show when the button is pressed.
    const ComponentType* type = ComponentRegistry::Find(v.component);
    if (!type) throw FieldError("unknown component type '" + v.component + "'");
    if (!type->operations.count(v.operation))
        throw FieldError(v.component + " has no scene-callable operation '" + v.operation + "'");
    v.argument = j.contains("argument") ? j["argument"] : nlohmann::json();
}

nlohmann::json FieldCodec<UiCall>::Write(const UiCall& v) {
    nlohmann::json out = {{"target", FieldCodec<Ref<GameObject>>::Write(v.target)},
                          {"component", v.component},
                          {"operation", v.operation}};
    // Left out when null, which Read turns back into null for a missing key.
    if (!v.argument.is_null()) out["argument"] = v.argument;
    return out;
}

}  // namespace platform

#pragma once
// DebugMenuParameters: one parameter type's labelled values, in registration
// order; label i names value i. The menu offers a filtered copy of a set.
#include <memory>
#include <string>
#include <vector>

#include "toolkit/debug/debug_object.h"

namespace Orvane::DebugMenu::DebugMenuElements {

class DebugMenuParameters {
public:
    void Add(std::string name, DebugObject parameter);
    // Removes the first entry whose value equals `parameter`; the name is not compared.
    void Remove(const std::string& name, const DebugObject& parameter);
    // Negative or past-the-end indices do nothing.
    void RemoveAt(int index);
    std::shared_ptr<DebugMenuParameters> CreateNewCopy() const;

    int Count() const { return static_cast<int>(_parameters.size()); }
    const std::vector<DebugObject>& Parameters() const { return _parameters; }
    const std::vector<std::string>& ParametersLabel() const { return _parametersLabel; }

private:
    std::vector<DebugObject> _parameters;
    std::vector<std::string> _parametersLabel;
};

}  // namespace Orvane::DebugMenu::DebugMenuElements

#pragma once
// DebugMenuElement: a node of the debug menu's tree, named by one path segment.
// Children stay sorted (Order, then path); client callbacks are reached only
// through the guarded calls, so a failing one never breaks the menu.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/debug/debug_object.h"

namespace Orvane::DebugMenu::DebugMenuElements {

enum class DebugMenuElementUIType : int32_t { Action = 0, Watcher = 1, Toggle = 2, Parameter = 3 };

// Hands a picked parameter value on (absent for the "null" entry).
using OnParameterSelectedCallback = std::function<void(const DebugObject& parameter)>;

class DebugMenuElement : public std::enable_shared_from_this<DebugMenuElement> {
public:
    DebugMenuElement() = default;
    virtual ~DebugMenuElement() = default;
    DebugMenuElement(const DebugMenuElement&) = delete;
    DebugMenuElement& operator=(const DebugMenuElement&) = delete;

    virtual bool IsLeaf() const { return _childs.empty(); }
    virtual bool RequireParameter() const { return false; }
    // True makes the element's button rewrite its label every frame.
    virtual bool RequireFrequentUIUpdate() const { return false; }
    virtual int Order() const { return 0; }
    virtual DebugMenuElementUIType UIType() const { return DebugMenuElementUIType::Action; }
    virtual std::string GetUserString() { return _elementName; }
    // Opens the element's branch.
    virtual void OnElementSelected();
    virtual void OnElementDestroyed() {}

    DebugMenuElement* InitDebugMenuElement(std::string absolutePath, std::string elementName, DebugObject attachedObject,
                                           const std::shared_ptr<DebugMenuElement>& parent, bool registerToParent);
    // The first child, in child order, named exactly `childName`.
    std::shared_ptr<DebugMenuElement> GetChildFromName(const std::string& childName) const;
    void AddChild(const std::shared_ptr<DebugMenuElement>& newChild);
    void RemoveChild(const DebugMenuElement* element);
    int ChildCount() const { return static_cast<int>(_childs.size()); }
    int Depth() const;
    void Invalidate();

    // The user string with "True" and "False" coloured; a failure shows the error's text.
    std::string GetUserStringSafe();
    void OnElementSelectedSafe();

    bool IsValid() const { return _isValid; }
    const DebugObject& AttachedObject() const { return _attachedObject; }
    const std::string& ElementName() const { return _elementName; }
    const std::string& AbsolutePath() const { return _absolutePath; }
    std::shared_ptr<DebugMenuElement> Parent() const { return _parent.lock(); }
    const std::vector<std::shared_ptr<DebugMenuElement>>& Childs() const { return _childs; }

protected:
    bool _isValid = true;
    DebugObject _attachedObject;
    std::string _elementName;
    std::string _absolutePath;
    std::weak_ptr<DebugMenuElement> _parent;
    std::vector<std::shared_ptr<DebugMenuElement>> _childs;
};

// An element whose action takes a value picked from the parameter set at `_parameterPath`.
class DebugMenuElementWithParameter : public DebugMenuElement {
public:
    DebugMenuElementUIType UIType() const override { return DebugMenuElementUIType::Action; }
    bool RequireParameter() const override { return !_parameterPath.empty(); }
    std::string GetUserString() override;
    virtual void OnParameterSelected(const DebugObject&) {}

    void InitParameter(std::string paramPath) { _parameterPath = std::move(paramPath); }
    void OnParameterSelectedSafe(const DebugObject& parameter);
    const std::string& ParameterPath() const { return _parameterPath; }

protected:
    std::string _parameterPath;
};

// Ordering of sibling paths: letters compare without case first, then lower before upper
// at the first difference, then by length; stable whatever the machine's locale.
int CompareCultureAware(const std::string& a, const std::string& b);

// The text a failing callback leaves behind: the error's type and message.
std::string DescribeCurrentException();

}  // namespace Orvane::DebugMenu::DebugMenuElements

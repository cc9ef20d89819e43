/*
 * Adds, finds and removes child nodes of the menu tree, and runs client callbacks inside guards so
 * that an exception stops at the node. When a guard catches one, the menu sweeps out entries with
 * destroyed owners; a failed selection or parameter pick is logged under the element's path, while
 * a failed label becomes the error's own text. Parents own their children and children refer back
 * weakly, so the tree forms no ownership cycle.
 */
#include "toolkit/debug/debug_menu_element.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <typeinfo>

#include "platform/core/log.h"
#include "toolkit/debug/debug_menu.h"

namespace Orvane::DebugMenu::DebugMenuElements {
namespace {

// The search resumes past the inserted text, because the replacements used here contain the word
// they replace: "True" becomes a tag around "True", and searching from the same spot would match
// it forever.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// After a failed callback: drop entries whose owners are gone (the likely cause).
void SweepMenu() {
    if (auto* menu = DebugMenu::Instance()) menu->CheckMenuForDestroyedObject();
}

// Inside a catch block: sweep, then log the error as an exception entry.
void LogSelectionError(const std::string& path) {
    SweepMenu();
    const std::string where = "DebugMenu " + path;
    try {
        throw;
    } catch (const std::exception& e) {
        platform::Log::Exception(e, where);
    } catch (...) {
        platform::Log::Exception(where + ": " + DescribeCurrentException());
    }
}

}  // namespace

// Case-folded characters decide first, then length, then case. "B" against "a" gives 1 at the
// first character; "AB" comes before "abc" on length; "ab" comes before "AB" because the
// lower-case letter wins at the first raw difference.
int CompareCultureAware(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i])), y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return std::islower(static_cast<unsigned char>(a[i])) ? -1 : 1;
    return 0;
}

// Must run inside a catch block: with no exception being handled, the bare throw would end the
// program.
std::string DescribeCurrentException() {
    std::type_info* type = abi::__cxa_current_exception_type();
    std::string name = "unknown error";
    if (type) {
        int status = 0;
        char* d = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        name = status == 0 && d ? d : type->name();
        std::free(d);
    }
    try {
        throw;
    } catch (const std::exception& e) {
        return name + ": " + e.what();
    } catch (...) {
        return name;
    }
}

void DebugMenuElement::OnElementSelected() {
    if (auto* menu = DebugMenu::Instance()) menu->AddElementToSelectionHierarchy(shared_from_this());
}

DebugMenuElement* DebugMenuElement::InitDebugMenuElement(std::string absolutePath, std::string elementName,
                                                         DebugObject attachedObject,
                                                         const std::shared_ptr<DebugMenuElement>& parent,
                                                         bool registerToParent) {
    _absolutePath = std::move(absolutePath);
    _parent = parent;
    _attachedObject = std::move(attachedObject);
    _elementName = std::move(elementName);
    // Runs after the fields are set because AddChild sorts by _absolutePath. shared_from_this
    // needs the element to be held by a shared_ptr already; otherwise it throws here.
    if (parent && registerToParent) parent->AddChild(shared_from_this());
    return this;
}

std::shared_ptr<DebugMenuElement> DebugMenuElement::GetChildFromName(const std::string& childName) const {
    for (auto& child : _childs)
        if (child->_elementName == childName) return child;
    return nullptr;
}

void DebugMenuElement::AddChild(const std::shared_ptr<DebugMenuElement>& newChild) {
    const int order = newChild->Order();
    auto at = std::find_if(_childs.begin(), _childs.end(), [&](const std::shared_ptr<DebugMenuElement>& c) {
        const int o = c->Order();
        // Inserts before the first sibling that is greater or equal, so a watcher of order -10
        // lands ahead of entries of order 0, and of two entries with the same order and path the
        // newer comes first.
        return o > order || (o == order && CompareCultureAware(c->_absolutePath, newChild->_absolutePath) >= 0);
    });
    _childs.insert(at, newChild);
}

void DebugMenuElement::RemoveChild(const DebugMenuElement* element) {
    auto it = std::find_if(_childs.begin(), _childs.end(), [&](auto& c) { return c.get() == element; });
    if (it != _childs.end()) _childs.erase(it);
}

int DebugMenuElement::Depth() const {
    int depth = 0;
    for (auto p = _parent.lock(); p; p = p->_parent.lock()) ++depth;
    return depth;
}

void DebugMenuElement::Invalidate() {
    // The hook runs while the element is still valid and linked to its parent. The parent's list
    // is not touched, so taking the element out of the tree also needs RemoveChild.
    OnElementDestroyed();
    _isValid = false;
    _parent.reset();
}

std::string DebugMenuElement::GetUserStringSafe() {
    try {
        std::string text = GetUserString();
        ReplaceAll(text, "True", "<color=lime>True</color>");
        ReplaceAll(text, "False", "<color=red>False</color>");
        return text;
    } catch (...) {
        std::string text = DescribeCurrentException();
        SweepMenu();
        return text;
    }
}

void DebugMenuElement::OnElementSelectedSafe() {
    try {
        OnElementSelected();
    } catch (...) {
        LogSelectionError(_absolutePath);
    }
}

std::string DebugMenuElementWithParameter::GetUserString() {
    return "<b><color=yellow>[" + _parameterPath + "]</color></b> " + _elementName;
}

void DebugMenuElementWithParameter::OnParameterSelectedSafe(const DebugObject& parameter) {
    try {
        OnParameterSelected(parameter);
    } catch (...) {
        LogSelectionError(_absolutePath);
    }
}

}  // namespace Orvane::DebugMenu::DebugMenuElements

/*
 * Keeps a line of UTF-8 text that takes keyboard input while its field holds the one focus shared
 * by all fields. Text set, typed or loaded passes through Filter; later edits go on to Changed,
 * which updates the display before calling listeners. Update reads Input only for the focused
 * field, and gaining or losing focus switches text input on or off with it. BuildCaret draws
 * separately, placing the caret from the same text.
 */
#include "platform/ui/input_field.h"

#include <cmath>
#include <exception>

#include <nlohmann/json.hpp>

#include "platform/core/event_stream.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/scene/field_visitor.h"
#include "platform/time/time.h"
#include "platform/ui/font.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {
Ref<InputField>& FocusedRef() {
    static Ref<InputField> focused;
    return focused;
}

size_t CodepointCount(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        NextCodepoint(s, i);
        ++n;
    }
    return n;
}

void CallAll(const std::vector<std::function<void(const std::string&)>>& listeners, const std::string& text,
             const std::string& where) {
    // Looping over a copy keeps the iteration valid if a listener registers another. A
    // std::exception from one listener is logged and the rest still run.
    auto copy = listeners;
    for (auto& l : copy) {
        try {
            if (l) l(text);
        } catch (const std::exception& e) {
            Log::Exception(e, where);
        }
    }
}
}  // namespace

InputField* InputField::Focused() { return FocusedRef().GetOrNull(); }

bool InputField::IsFocused() const { return Focused() == this; }

// `existing` counts the codepoints already in front of this text, both for the limit and to tell
// whether a '-' comes first. For integers, "-1a2" in an empty field keeps "-12", while "-5" typed
// after "7" keeps only "5".
std::string InputField::Filter(std::string_view text, size_t existing) const {
    std::string out;
    size_t count = existing;
    for (size_t i = 0; i < text.size();) {
        size_t start = i;
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n' || cp == '\r' || cp == '\t' || cp < 32) continue;
        if (_characterLimit > 0 && count >= size_t(_characterLimit)) break;
        if (_contentType == ContentType::IntegerNumber) {
            bool digit = cp >= '0' && cp <= '9';
            bool sign = cp == '-' && count == 0;
            if (!digit && !sign) continue;
        }
        out.append(text.substr(start, i - start));
        ++count;
    }
    return out;
}

void InputField::SetText(std::string text) {
    std::string filtered = Filter(text, 0);
    // Unchanged text does not notify, so a change listener that sets the same text again does not
    // loop; the display is still brought up to date.
    if (filtered == _text) {
        Refresh();
        return;
    }
    _text = std::move(filtered);
    Changed();
}

void InputField::SetContentType(ContentType type) {
    _contentType = type;
    // Refilters the current text under the new type, notifying listeners if that changes it.
    SetText(_text);
}

void InputField::TypeText(std::string_view utf8) {
    std::string add = Filter(utf8, CodepointCount(_text));
    if (add.empty()) return;
    _text += add;
    Changed();
}

void InputField::Backspace() {
    if (_text.empty()) return;
    // Steps back over UTF-8 continuation bytes to the lead byte, so a two-byte character loses
    // both bytes, not just the last.
    size_t i = _text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(_text[i]) & 0xC0) == 0x80) --i;
    _text.erase(i);
    Changed();
}

void InputField::Submit() {
    std::string source = "InputField " + GetGameObject().HierarchyPath();
    EventStream::Emit("ui_submit", {{"object", GetGameObject().HierarchyPath()}, {"text", _text}});
    // These calls run before the code listeners, which therefore receive any text the calls have
    // set.
    InvokeAll(_onSubmit, source);
    CallAll(_submitListeners, _text, source + " submit listener");
}

void InputField::Changed() {
    Refresh();
    CallAll(_changeListeners, _text, "InputField " + GetGameObject().HierarchyPath() + " change listener");
}

void InputField::Refresh() {
    if (Text* t = _textComponent.GetOrNull()) {
        // Typed markup has to show as the characters entered.
        t->SetRichText(false);
        t->SetText(_text);
    }
    if (Graphic* p = _placeholder.GetOrNull()) p->SetEnabled(_text.empty());
}

void InputField::ActivateInputField() {
    if (IsFocused()) return;
    // Must come first: deactivating clears the shared focus and turns text input off, and this
    // field then claims both.
    if (InputField* other = Focused()) other->DeactivateInputField();
    FocusedRef() = this;
    _focusTime = Time::RealTime();
    Input::SetTextInputActive(true);
}

void InputField::DeactivateInputField() {
    if (!IsFocused()) return;
    FocusedRef() = nullptr;
    Input::SetTextInputActive(false);
}

void InputField::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) ActivateInputField();
}

void InputField::Awake() {
    Selectable::Awake();
    // Loaded text has not been filtered yet; this does it without notifying change listeners.
    _text = Filter(_text, 0);
    Refresh();
}

void InputField::Update() {
    if (!IsFocused()) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    if (!Input::Text().empty()) {
        TypeText(Input::Text());
        _focusTime = Time::RealTime();
    }
    if (Input::GetKeyDown("Backspace")) {
        Backspace();
        _focusTime = Time::RealTime();
    }
    // Checked after typing and Backspace, so edits from the same frame are part of what is
    // submitted.
    if (Input::GetKeyDown("Return") || Input::GetKeyDown("Keypad Enter")) {
        Submit();
        DeactivateInputField();
    } else if (Input::GetKeyDown("Escape")) {
        DeactivateInputField();
    }
}

void InputField::OnDisable() {
    // Does nothing unless this field has the focus, so another field's focus survives.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::BuildCaret(float canvasScale, DrawList& out) const {
    if (!IsFocused()) return;
    // Shown for the first half of every blink period, counted from the last key.
    constexpr double kBlink = 1.06;
    if (std::fmod(Time::RealTime() - _focusTime, kBlink) >= kBlink / 2) return;
    const Text* t = _textComponent.GetOrNull();
    if (!t || !t->IsActiveAndEnabled()) return;
    const RectTransform* rt = t->GetGameObject().GetComponent<RectTransform>();
    if (!rt || !rt->GetCanvas()) return;
    TextStyle style = t->Style();
    float width = CaretOffset(_text, style, canvasScale, CodepointCount(_text));
    const UiRect& r = rt->Rect();
    float x = 0;
    // Alignment is read as a 3 by 3 grid: the remainder gives left, centre or right, the quotient
    // top, middle or bottom. Centred text 40 wide ends 20 right of the centre; right-aligned text
    // ends at the edge whatever its width.
    switch (int(style.alignment) % 3) {
        case 0: x = r.min.x + width; break;
        case 1: x = r.Center().x + width * 0.5f; break;
        default: x = r.max.x; break;
    }
    float h = style.fontSize * 1.15f;
    float cy = int(style.alignment) / 3 == 0 ? r.max.y - h * 0.5f
               : int(style.alignment) / 3 == 1 ? r.Center().y
                                                : r.min.y + h * 0.5f;
    const UiMapping& m = rt->ToScreen();
    // At least two pixels wide: at 0.5 pixels per unit that is 4 units.
    float w = std::max(2.0f / m.scale.x, style.fontSize * 0.06f);
    UiRect caret{{x, cy - h * 0.5f}, {x + w, cy + h * 0.5f}};
    glm::vec4 color = style.color;
    color.a *= rt->EffectiveOpacity();
    out.AddRect(nullptr, m.Apply(caret), {0, 0}, {1, 1}, color);
}

void InputField::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v("_text", _text);
    v("_contentType", _contentType);
    v("_characterLimit", _characterLimit);
    v("_textComponent", _textComponent);
    v("_placeholder", _placeholder);
    v("_onSubmit", _onSubmit);
}

void InputField::DumpState(nlohmann::json& out) const {
    Selectable::DumpState(out);
    out["focused"] = IsFocused();
}

}  // namespace platform

#pragma once
// InputField: a one-line text entry. A tap focuses it (the on-screen keyboard
// opens); typed text is appended, Backspace removes the last character,
// Return submits (runs `_onSubmit` and the submit listeners) and unfocuses.
// The integer content type keeps only an optional leading '-' and digits.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_call.h"
#include "platform/ui/ui_enums.h"

namespace platform {

class InputField : public Selectable {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text);               // filtered by the content type
    ContentType GetContentType() const { return _contentType; }
    void SetContentType(ContentType type);
    void SetCharacterLimit(int limit) { _characterLimit = limit; }  // 0: none
    bool IsFocused() const;
    void ActivateInputField();
    void DeactivateInputField();
    // Feeds typed characters and keys as the keyboard would (Update does this from Input).
    void TypeText(std::string_view utf8);
    void Backspace();
    void Submit();

    void OnSubmit(std::function<void(const std::string&)> listener) { _submitListeners.push_back(std::move(listener)); }
    void OnValueChanged(std::function<void(const std::string&)> listener) { _changeListeners.push_back(std::move(listener)); }

    // The focused field, or null.
    static InputField* Focused();
    // Caret quad while focused (the interface system calls it after the field's children).
    void BuildCaret(float canvasScale, DrawList& out) const;

    void OnPointerClick(const PointerEvent& e) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

private:
    std::string Filter(std::string_view text, size_t existing) const;
    void Changed();
    void Refresh();

    std::string _text;
    ContentType _contentType = ContentType::Standard;
    int _characterLimit = 0;  // 0: none
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    std::vector<UiCall> _onSubmit;
    std::vector<std::function<void(const std::string&)>> _submitListeners, _changeListeners;
    double _focusTime = 0.0;
};

}  // namespace platform

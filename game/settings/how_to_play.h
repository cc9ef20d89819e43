#pragma once
// HowToPlay: the settings panel's "How to play" page, a modal legend of the
// three patterns and the special objects. Open shows it above the panel,
// Close hides it again. Scene field: _page (inactive until opened).
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

class HowToPlay : public platform::Component {
public:
    void Open();
    void Close();
    bool IsOpen() const;

    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::GameObject> _page;
};

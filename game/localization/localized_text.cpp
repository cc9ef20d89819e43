/*
 * Fills the Text on the same object with the translation of _term once, on waking; later language
 * changes are not followed here.
 */
#include "game/localization/localized_text.h"

#include "platform/core/game_object.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_visitor.h"
#include "platform/services/localization.h"
#include "platform/services/services_system.h"
#include "platform/ui/text.h"

void LocalizedText::Awake() {
    // Without a term the label keeps the text it already has.
    if (_term.empty()) return;
    if (auto* label = GetGameObject().GetComponent<platform::Text>())
        label->SetText(platform::ServicesSystem::Localization().GetTranslation(_term));
}

void LocalizedText::VisitFields(platform::FieldVisitor& v) { v("_term", _term); }

namespace {
const platform::ComponentRegistrar<LocalizedText> kLocalizedText("LocalizedText");
}  // namespace

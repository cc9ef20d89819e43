#pragma once
// LocalizedText: sets the Text beside it to a localization term, in the
// player's language, when the object is first activated.
#include <string>

#include "platform/core/component.h"

class LocalizedText : public platform::Component {
public:
    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;

    const std::string& Term() const { return _term; }

private:
    std::string _term;
};


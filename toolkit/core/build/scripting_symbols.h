#pragma once
// The compile-time switches the toolkit declares, and what this build defines.
#include <span>

#include "toolkit/core/build/orvane_scripting_symbol_option.h"
#include "toolkit/core/build_type_preset.h"

namespace Orvane::Core::Build {

struct ScriptingSymbol {
    const char* _className;  // the class the option is declared on
    OrvaneScriptingSymbolOption _option;
    bool _defined;  // this build defines the symbol
};

// Every declared switch, in declaration order.
std::span<const ScriptingSymbol> ScriptingSymbols();
// The preset this build was made with.
BuildTypePreset ThisBuildPreset();

}  // namespace Orvane::Core::Build

#pragma once
// OrvaneScriptingSymbolOption: declares one compile-time switch of a class.
// The build defines the symbol in every preset up to `_maxIncludedBuild`
// (cmake/scripting_symbols.cmake holds the same table); code behind
// `#ifdef SYMBOL` compiles away in the other presets.
//
//   static constexpr OrvaneScriptingSymbolOption kScriptingSymbolOption{
//       "Debug Gizmos", "DEBUG_GIZMOS", Build::BuildTypePreset::Release};
#include "toolkit/core/build_type_preset.h"

namespace Orvane::Core {

struct OrvaneScriptingSymbolOption {
    const char* _label;                        // the option's display name
    const char* _symbol;                       // the compile-time symbol
    Build::BuildTypePreset _maxIncludedBuild;  // the highest preset that still defines it

    constexpr OrvaneScriptingSymbolOption(const char* label, const char* symbol, Build::BuildTypePreset maxIncludedBuild)
        : _label(label), _symbol(symbol), _maxIncludedBuild(maxIncludedBuild) {}

    // True when a build of `preset` defines the symbol (presets compare by value).
    constexpr bool IncludedIn(Build::BuildTypePreset preset) const {
        return static_cast<int>(preset) <= static_cast<int>(_maxIncludedBuild);
    }
};

}  // namespace Orvane::Core

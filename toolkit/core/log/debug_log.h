#pragma once
// DebugLog: development log lines that exist only in builds that define
// DEBUG_LOGS (the Debug and Release presets); elsewhere every call compiles
// to nothing. With DEBUG_LOGS_USE_TYPE (Debug) each line starts with the
// type of the object that wrote it.
//
//   DebugLog::Info(this, "spawned ", count, " crates");   // "[Spawner] spawned 3 crates"
//   DebugLog::Warning(nullptr, "no target");              // no owner: no prefix
//
// Pass the values, not a string built from them: the parts are formatted
// only where the lines exist. Lines go to the platform log (Info, Warning, Error).
#include <sstream>
#include <string>
#include <cstddef>
#include <type_traits>
#include <typeinfo>

#include "platform/core/log.h"
#include "toolkit/core/build/orvane_scripting_symbol_option.h"
#include "toolkit/core/type_name.h"

namespace Orvane::Log {

class DebugLog {
public:
#ifdef DEBUG_LOGS
    static constexpr bool kEnabled = true;
#else
    static constexpr bool kEnabled = false;
#endif
#ifdef DEBUG_LOGS_USE_TYPE
    static constexpr bool kUseType = true;
#else
    static constexpr bool kUseType = false;
#endif

    template <class Owner, class... Parts>
    static void Info(const Owner* owner, const Parts&... parts) {
        if constexpr (kEnabled) platform::Log::Info(Line(owner, parts...));
    }
    template <class Owner, class... Parts>
    static void Warning(const Owner* owner, const Parts&... parts) {
        if constexpr (kEnabled) platform::Log::Warning(Line(owner, parts...));
    }
    template <class Owner, class... Parts>
    static void Error(const Owner* owner, const Parts&... parts) {
        if constexpr (kEnabled) platform::Log::Error(Line(owner, parts...));
    }

    // No owner: no prefix.
    template <class... Parts>
    static void Info(std::nullptr_t, const Parts&... parts) {
        Info(static_cast<const void*>(nullptr), parts...);
    }
    template <class... Parts>
    static void Warning(std::nullptr_t, const Parts&... parts) {
        Warning(static_cast<const void*>(nullptr), parts...);
    }
    template <class... Parts>
    static void Error(std::nullptr_t, const Parts&... parts) {
        Error(static_cast<const void*>(nullptr), parts...);
    }

    // The line as it would be written (tests, and builds that want the text).
    template <class Owner, class... Parts>
    static std::string Line(const Owner* owner, const Parts&... parts) {
        std::ostringstream line;
        if constexpr (kUseType && !std::is_void_v<Owner>) {
            if (owner) line << '[' << ShortName(TypeOf(*owner)) << "] ";
        }
        (line << ... << parts);
        return line.str();
    }

private:
    template <class T>
    static const std::type_info& TypeOf(const T& owner) {
        if constexpr (std::is_polymorphic_v<T>)
            return typeid(owner);  // the object's own class, not the pointer's
        else
            return typeid(T);
    }
    // "Orvane.Core.FadeManager" -> "FadeManager".
    static std::string ShortName(const std::type_info& type) {
        std::string name = Core::FullTypeName(type);
        size_t dot = name.rfind('.');
        return dot == std::string::npos ? name : name.substr(dot + 1);
    }
};

}  // namespace Orvane::Log

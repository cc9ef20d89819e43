#pragma once
// LogUtils: one text builder shared by every caller, for composing log lines
// without a fresh allocation each time. Finish with it before anything else
// asks for it: the next GetAndClearStringBuilder empties it.
//
//   std::string& sb = LogUtils::GetAndClearStringBuilder();
//   sb += "spawned "; sb += std::to_string(n);
//   platform::Log::Info(sb);
#include <string>

namespace Orvane::Core {

class LogUtils {
public:
    static std::string& GetAndClearStringBuilder();

private:
    static inline std::string _stringBuilder;
};

namespace MiscExtensions {
// Removes every character of the builder (its storage stays for reuse).
inline void Clear(std::string& builder) { builder.clear(); }
}  // namespace MiscExtensions

inline std::string& LogUtils::GetAndClearStringBuilder() {
    MiscExtensions::Clear(_stringBuilder);
    return _stringBuilder;
}

}  // namespace Orvane::Core

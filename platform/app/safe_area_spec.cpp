/*
 * Turns a safe-area text into a spec: the empty text and the two words are matched first, and
 * other text is split at its commas into four checked numbers.
 */
#include "platform/app/safe_area_spec.h"

#include <charconv>

namespace platform {

std::optional<SafeAreaSpec> ParseSafeAreaSpec(std::string_view text, std::string* why) {
    if (why) why->clear();
    auto refuse = [why](const char* reason) -> std::optional<SafeAreaSpec> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (text.empty()) return SafeAreaSpec{};
    if (text == "notch") return SafeAreaSpec{SafeAreaSpec::Kind::Notch, {}};
    if (text == "none") return SafeAreaSpec{SafeAreaSpec::Kind::Fixed, {}};
    int values[4] = {0, 0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // The fourth part runs to the end of the text, so a fifth number is caught in it:
        // "1,2,3,4,5" leaves "4,5", where parsing stops at the comma.
        const size_t end = i < 3 ? text.find(',', start) : text.size();
        if (end == std::string_view::npos) return refuse("expected TOP,BOTTOM,LEFT,RIGHT in pixels, notch or none");
        const std::string_view part = text.substr(start, end - start);
        auto r = std::from_chars(part.data(), part.data() + part.size(), values[i]);
        // Comparing r.ptr with the end refuses trailing text such as "12px"; a number too big for
        // int shows in r.ec.
        if (part.empty() || r.ec != std::errc() || r.ptr != part.data() + part.size() || values[i] < 0 ||
            values[i] > 8192)
            return refuse("expected TOP,BOTTOM,LEFT,RIGHT as whole pixels from 0 to 8192, notch or none");
        start = end + 1;
    }
    return SafeAreaSpec{SafeAreaSpec::Kind::Fixed, {values[0], values[1], values[2], values[3]}};
}

}  // namespace platform

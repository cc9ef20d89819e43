/*
 * Puts numbers into text patterns, and into localized terms before any right-to-left conversion.
 */
#include "game/progress/level_numbers.h"

#include "platform/services/localization.h"
#include "platform/services/rtl_fix.h"
#include "platform/services/services_system.h"

std::string LevelNumbers::Format(std::string_view pattern, int first, int second) {
    std::string out(pattern);
    for (auto [mark, value] : {std::pair{"{0}", first}, std::pair{"{1}", second}}) {
        const std::string text = std::to_string(value);
        // Replaces every occurrence of the mark, which is three characters long. The search goes
        // on after the inserted digits: "{0}-{0}" with 12 becomes "12-12". A pattern without the
        // mark stays unchanged.
        for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + text.size()))
            out.replace(at, 3, text);
    }
    return out;
}

std::string LevelNumbers::Localized(std::string_view term, int first, int second) {
    const platform::Localization& words = platform::ServicesSystem::Localization();
    std::string text = Format(words.GetTranslation(term, false), first, second);
    return words.IsRightToLeft() ? platform::FixRightToLeft(text) : text;
}

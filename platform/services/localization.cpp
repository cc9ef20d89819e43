/*
 * Loads a table of texts by term and answers lookups in the chosen language. Language codes,
 * whether from the header row, a caller or the system, are cut to a lower-case base such as "fr"
 * before they are compared. Lookups try the current language, then English, then return the term
 * itself. Load the table before choosing a language, because the choice is checked against the
 * loaded columns.
 */
#include "platform/services/localization.h"

#include "platform/core/log.h"
#include "platform/services/csv.h"
#include "platform/services/rtl_fix.h"
#include "platform/services/settings_file.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace platform {
namespace {
// "fr-FR", "fr_CA", "FR" -> "fr".
std::string BaseLanguage(std::string_view code) {
    // Region and encoding are dropped, so "de_DE.UTF-8" gives "de", and header columns that differ
    // only in region share one code, of which lookups use the first.
    std::string base;
    for (char c : code) {
        if (c == '-' || c == '_' || c == '.' || c == '@') break;
        // The cast matters: std::tolower is undefined for a negative char.
        base += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return base;
}
}  // namespace

bool Localization::Load(const std::string& csvPath) {
    auto text = ReadTextAsset(csvPath);
    return text && LoadFromText(*text, csvPath);
}

bool Localization::LoadFromText(std::string_view csv, std::string_view sourceName) {
    std::string source(sourceName);
    CsvTable table = ParseCsv(csv);
    if (!table.error.empty()) {
        Log::Error(source + ": " + table.error + "; no translations loaded");
        return false;
    }
    if (table.rows.empty() || table.rows[0].size() < 2) {
        Log::Error(source + ": the header row must be \"Term\" and then language codes");
        return false;
    }
    std::vector<std::string> languages;
    for (size_t c = 1; c < table.rows[0].size(); ++c) languages.push_back(BaseLanguage(table.rows[0][c]));
    if (std::find(languages.begin(), languages.end(), kFallbackLanguage) == languages.end())
        Log::Warning(source + ": no \"en\" column; missing texts fall back to the term itself");

    // Built in a local and moved in at the end, so the failing returns above leave the earlier
    // table usable.
    std::map<std::string, std::vector<std::string>, std::less<>> terms;
    for (size_t r = 1; r < table.rows.size(); ++r) {
        auto& row = table.rows[r];
        std::string where = source + " line " + std::to_string(table.lines[r]);
        if (row[0].empty()) {
            Log::Warning(where + ": row without a term skipped");
            continue;
        }
        if (row.size() != languages.size() + 1)
            Log::Warning(where + ": term \"" + row[0] + "\" has " + std::to_string(row.size() - 1) +
                         " texts for " + std::to_string(languages.size()) + " languages");
        // Each stored row gets exactly one text per language, which lets GetTranslation index by
        // column unchecked. Short rows gain empty texts, which count as missing, and extra texts
        // are dropped.
        row.resize(languages.size() + 1);
        if (!terms.emplace(row[0], std::vector<std::string>(row.begin() + 1, row.end())).second)
            Log::Warning(where + ": term \"" + row[0] + "\" appears twice; the first is kept");
    }
    _languages = std::move(languages);
    _terms = std::move(terms);
    // Must follow the move, since HasLanguage reads the new columns.
    if (!HasLanguage(_language)) _language = kFallbackLanguage;
    return true;
}

bool Localization::HasLanguage(std::string_view code) const {
    std::string base = BaseLanguage(code);
    return std::find(_languages.begin(), _languages.end(), base) != _languages.end();
}

bool Localization::SetLanguage(std::string_view code) {
    if (!HasLanguage(code)) {
        Log::Warning("Localization: no texts for language \"" + std::string(code) + "\"; using " +
                     _language);
        // The current language stays, whichever it is.
        return false;
    }
    _language = BaseLanguage(code);
    return true;
}

void Localization::UseSystemLanguage() {
    std::vector<std::string> preferred;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the list with an entry whose language is null. The names are copied, so freeing
        // the list afterwards is fine.
        for (SDL_Locale* l = locales; l->language; ++l) preferred.push_back(l->language);
        SDL_free(locales);
    }
    _language = PickLanguage(preferred, _languages);
}

std::string Localization::PickLanguage(const std::vector<std::string>& preferred,
                                       const std::vector<std::string>& available) {
    // The order of preference wins over column order: {"de_DE", "fr"} against {"en", "fr"} gives
    // "fr". Entries of `available` must already be base codes, since only the locale is reduced.
    for (auto& locale : preferred) {
        std::string base = BaseLanguage(locale);
        if (std::find(available.begin(), available.end(), base) != available.end()) return base;
    }
    return kFallbackLanguage;
}

bool Localization::IsRightToLeft(std::string_view code) {
    std::string base = BaseLanguage(code);
    return base == "ar" || base == "fa" || base == "he" || base == "ur";
}

std::string Localization::GetTranslation(std::string_view term, bool fixRightToLeft) const {
    auto it = _terms.find(term);
    if (it == _terms.end()) return std::string(term);
    // Null means no such column or an empty text; both lead on to the next fallback.
    auto textIn = [&](std::string_view language) -> const std::string* {
        auto column = std::find(_languages.begin(), _languages.end(), language);
        if (column == _languages.end()) return nullptr;
        const std::string& text = it->second[column - _languages.begin()];
        return text.empty() ? nullptr : &text;
    };
    if (const std::string* text = textIn(_language))
        return fixRightToLeft && IsRightToLeft(_language) ? FixRightToLeft(*text) : *text;
    if (const std::string* text = textIn(kFallbackLanguage)) return *text;
    return std::string(term);
}

}  // namespace platform

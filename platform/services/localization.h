#pragma once
// Translated texts by term ("NEXT", "NOTIF_Title"), from
// assets/localization/terms.csv: a header row "Term,en,fr,..." (language
// codes), then one row per term. Adding a term or a language is one row or
// one column.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Localization {
public:
    static constexpr const char* kFallbackLanguage = "en";

    bool Load(const std::string& csvPath);                      // false (logged) if unusable
    bool LoadFromText(std::string_view csv, std::string_view sourceName);

    const std::vector<std::string>& Languages() const { return _languages; }  // header order
    bool HasLanguage(std::string_view code) const;
    // "fr", "fr-FR" or "fr_CA" pick French; an unknown code keeps English (logged).
    bool SetLanguage(std::string_view code);
    // The first of the system's preferred locales that the table holds, else English.
    void UseSystemLanguage();
    const std::string& Language() const { return _language; }
    bool IsRightToLeft() const { return IsRightToLeft(_language); }
    static bool IsRightToLeft(std::string_view code);  // ar, fa, he, ur

    // The term in the current language, else in English, else the term itself.
    // Right-to-left text is fixed for display unless `fixRightToLeft` is false.
    std::string GetTranslation(std::string_view term, bool fixRightToLeft = true) const;

    // The language picked from a list of locale names, best first ("de_DE", "en").
    static std::string PickLanguage(const std::vector<std::string>& preferred,
                                    const std::vector<std::string>& available);

private:
    std::vector<std::string> _languages;
    std::map<std::string, std::vector<std::string>, std::less<>> _terms;  // term -> text per language
    std::string _language = kFallbackLanguage;
};

}  // namespace platform

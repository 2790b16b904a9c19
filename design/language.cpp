// Which language a user's preferences pick, and the one in use.
#include "design/language.h"

#include <algorithm>
#include <cctype>

namespace brolvent::texts {

namespace {

// The language in use for the whole program, read by current_language and changed only by
// set_language; it stays English until set_language is first called.
Language in_use = Language::en;

} // namespace

const LanguageInfo& info(Language language)
{
    // Indexes the table by the enumerator's value, so each language must sit at its enumerator's
    // position in languages (en 0, de 1, fr 2, es 3, it 4).
    return languages[static_cast<std::size_t>(language)];
}

std::optional<Language> language_of(std::string_view tag)
{
    // The primary subtag, up to a region, a script or an encoding.
    const std::size_t end = tag.find_first_of("-_.@");
    // With no separator, find_first_of gives npos and substr takes the whole tag; "de_CH.UTF-8"
    // stops at the "_" and gives "de", and an empty tag gives an empty primary, which the size
    // check rejects.
    const std::string_view primary = tag.substr(0, end);
    if (primary.size() < 2 || primary.size() > 3)
        return std::nullopt;
    std::string lower;
    for (const char c : primary) {
        if (std::isalpha(static_cast<unsigned char>(c)) == 0)
            return std::nullopt;
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const auto found = std::find_if(
        languages.begin(), languages.end(), [&](const LanguageInfo& known) { return known.code == lower; });
    if (found == languages.end())
        return std::nullopt;
    return found->language;
}

Language preferred_language(std::span<const std::string> tags)
{
    // Tags are tried in the user's order and the first spoken one wins: {"pt-BR", "fr-CA", "de"}
    // gives French.
    for (const std::string& tag : tags) {
        if (const auto language = language_of(tag))
            return *language;
    }
    return Language::en;
}

Language current_language()
{
    return in_use;
}

void set_language(Language language, std::span<const Translation> catalogue)
{
    // The language is recorded before the catalogue is switched.
    in_use = language;
    use_catalogue(catalogue);
}

} // namespace brolvent::texts

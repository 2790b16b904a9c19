// The languages the program speaks, how a user's preference picks one, and which is in use.
#pragma once

#include "model/catalogue.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace brolvent::texts {

enum class Language { en, de, fr, es, it };

struct LanguageInfo {
    Language language;
    std::string_view code; // BCP 47, as <html lang>, ?lang= and the settings write it
    std::string_view own_name; // as the language chooser lists it, in the language itself
};

// English first: the source, and the language of a user whose preferences match none.
inline constexpr std::array languages = {
    LanguageInfo{Language::en, "en", "English"},
    LanguageInfo{Language::de, "de", "Deutsch"},
    LanguageInfo{Language::fr, "fr", "Fran\u00e7ais"},
    LanguageInfo{Language::es, "es", "Espa\u00f1ol"},
    LanguageInfo{Language::it, "it", "Italiano"},
};

// What the chooser is called, in the language in use.
inline constexpr std::string_view language_caption = N_("Language");

const LanguageInfo& info(Language language);

// The language a tag names: "de", "de-AT", "de_CH.UTF-8" and "DE" are German; none for a
// language the program does not speak, or for anything that is not a tag.
std::optional<Language> language_of(std::string_view tag);

// The first language the user's preferences name that the program speaks, else English.
Language preferred_language(std::span<const std::string> tags);

// The language in use, which every text goes through, and the catalogue it reads. The desktop
// takes the catalogue from its built-in tables (design/catalogue.h); the page from the file it
// fetched for the language.
Language current_language();
void set_language(Language language, std::span<const Translation> catalogue);

} // namespace brolvent::texts

// The built-in translations, made at build time from the PO files in design/po/.
#pragma once

#include "design/language.h"

#include <span>

namespace brolvent::texts {

// The catalogue of `language`, sorted by source; empty for English, the source.
std::span<const Translation> built_in_catalogue(Language language);

// Puts `language` in use with its built-in catalogue.
void use_language(Language language);

} // namespace brolvent::texts

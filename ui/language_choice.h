// The language the desktop speaks: the one it starts in, a switch of every open window to
// another, and the user's choice kept in the settings for the next start.
#pragma once

#include "design/language.h"

#include <QStringList>

#include <optional>

namespace brolvent {

// The program's and its maker's names, under which the settings are kept (the registry on
// Windows, ~/.config on Linux) and the desktop knows it, and its version.
void name_application();

// The language the user picked in an earlier run, when the settings hold one the program speaks;
// a missing, damaged or unknown value is none.
std::optional<texts::Language> stored_language();

// The language to start in: the stored choice, else the first of the system's languages
// (`system`, as QLocale::uiLanguages() lists them) that the program speaks, else English.
texts::Language start_language(const QStringList& system);

// Puts `language` in use and has every open window say its texts again in it; what the
// windows hold (the lists, the results, the order) stays as it is.
void switch_language(texts::Language language);

// The user's pick from the menu: switches, and keeps the choice for the next start. Nothing
// is written until the user picks.
void choose_language(texts::Language language);

} // namespace brolvent

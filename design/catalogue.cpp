// The built-in catalogues put in use.
#include "design/catalogue.h"

namespace brolvent::texts {

void use_language(Language language)
{
    set_language(language, built_in_catalogue(language));
}

} // namespace brolvent::texts

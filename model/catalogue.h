// The words in use: a catalogue of translations of the English source texts, and the lookups
// every text of the program goes through.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace brolvent {

// One entry of a catalogue: an English source text and what it reads in the language.
struct Translation {
    std::string_view source;
    std::string_view text;
};

// Marks an English source text for the catalogue where it is written, without looking it up:
// the template's extraction finds every N_("...") and tr("...").
constexpr std::string_view N_(std::string_view source)
{
    return source;
}

// Makes `catalogue` (sorted by source, byte-wise) the one in use; an empty one is English. The
// catalogue's texts must outlive its use.
void use_catalogue(std::span<const Translation> catalogue);

// `source` in the language in use; the source itself where the catalogue has no entry for it.
std::string_view tr(std::string_view source);

// `pattern` with each "{name}" replaced by its value: the composed texts, whose word order is the
// language's. A name the values lack stays as written.
std::string fill(
    std::string_view pattern, std::initializer_list<std::pair<std::string_view, std::string_view>> values);

} // namespace brolvent

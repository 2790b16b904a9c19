// The catalogue in use and the lookups through it.
#include "model/catalogue.h"

#include <algorithm>

namespace brolvent {

namespace {

// One program shows one language at a time: every window, the order and the page read it.
std::span<const Translation> in_use;

} // namespace

// Keeps only the span, so each later tr() reads through it and one call switches the language of
// every text looked up afterwards.
void use_catalogue(std::span<const Translation> catalogue)
{
    in_use = catalogue;
}

std::string_view tr(std::string_view source)
{
    // A binary search, so the catalogue must be sorted in the same byte-wise order that
    // string_view's < gives; if it is out of order, an entry can be missed.
    const auto at = std::lower_bound(in_use.begin(), in_use.end(), source,
        [](const Translation& entry, std::string_view key) { return entry.source < key; });
    // lower_bound yields the first entry not below `source`, which may be a later key, hence the
    // equality check; an empty catalogue always gives back `source`.
    return at != in_use.end() && at->source == source ? at->text : source;
}

std::string fill(
    std::string_view pattern, std::initializer_list<std::pair<std::string_view, std::string_view>> values)
{
    std::string out;
    out.reserve(pattern.size() + 32);
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        const std::size_t open = pattern.find('{', pos);
        const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
        if (close == std::string_view::npos) {
            out += pattern.substr(pos);
            break;
        }
        // The name is everything between the braces: fill("{label}:", {{"label", "Lens"}}) gives
        // "Lens:", while "{x}" with no value for x stays "{x}".
        const std::string_view name = pattern.substr(open + 1, close - open - 1);
        const auto value
            = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == name; });
        out += pattern.substr(pos, open - pos);
        if (value != values.end())
            out += value->second;
        else
            out += pattern.substr(open, close - open + 1);
        pos = close + 1;
    }
    return out;
}

} // namespace brolvent

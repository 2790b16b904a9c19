// Drives the page's functions (web/page_api.h) through a stream of actions and prints the state
// they leave, the page's own JSON, after each one, so that the native and the WebAssembly builds
// can be compared byte for byte.
//
//   calculator_driver actions <file>         one action a line, as below
//   calculator_driver corpus <file>...       fuzz corpus inputs (fuzz/corpus) turned into actions
//   calculator_driver random <seed> <count>  actions from a seeded generator of its own
//
// Actions: `choose <n>`, `pick <list> <n>`, `step <list> <n>`, `type <list> <text>`,
// `press <n>`, `clear`, `tick` (the advertisement panel's timer), `date <year> <month> <day>`
// (the page's clock, which dates the order slip), and the probe `number <text>`,
// which prints what the number rules make of a text (read_number's bits, format_number, add_key)
// and leaves the calculator alone. <list> is rsph, lsph or add; <text> is the rest of the line,
// any byte, with \xNN for a byte given in hex and \\ for a backslash. Blank lines and lines
// starting with '#' are skipped. Every action is echoed after "> ", in this form, before the
// state it leaves.
#include "model/calculator.h"
#include "model/numbers.h"
#include "tests/differential/random.h"
#include "web/page_api.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

using namespace brolvent;

namespace {

constexpr std::string_view hex_digits = "0123456789abcdef";

// A text as a quoted, printable, unambiguous string: \xNN for any byte outside
// printable ASCII, for '"' and for '\'.
void append_quoted(std::string& out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += hex_digits[byte >> 4];
            out += hex_digits[byte & 0xf];
        }
    }
    out += '"';
}

// A text in the action form (the reverse of unescape): printable ASCII as itself.
std::string escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            out += "\\x";
            out += hex_digits[byte >> 4];
            out += hex_digits[byte & 0xf];
        }
    }
    return out;
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> unescape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (i + 3 < text.size() && text[i + 1] == 'x' && hex_value(text[i + 2]) >= 0
            && hex_value(text[i + 3]) >= 0) {
            out += static_cast<char>(hex_value(text[i + 2]) * 16 + hex_value(text[i + 3]));
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

template <typename Integer> std::optional<Integer> parse_integer(std::string_view text)
{
    Integer value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<ListId> parse_list(std::string_view name)
{
    if (name == "rsph")
        return ListId::right_sphere;
    if (name == "lsph")
        return ListId::left_sphere;
    if (name == "add")
        return ListId::add;
    return std::nullopt;
}

constexpr std::string_view list_name(ListId id)
{
    switch (id) {
    case ListId::right_sphere:
        return "rsph";
    case ListId::left_sphere:
        return "lsph";
    case ListId::add:
        return "add";
    }
    return "?";
}

// The first word of `rest`, removed from it with the one blank after it.
std::string_view take_word(std::string_view& rest)
{
    const std::size_t blank = rest.find(' ');
    const std::string_view word = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    return word;
}

// The list's index in the page's functions, as the page numbers its lists.
int list_index(ListId id)
{
    return static_cast<int>(std::find(list_ids.begin(), list_ids.end(), id) - list_ids.begin());
}

class Driver {
public:
    Driver() { std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16); }

    // Applies one action line and prints it with the state it leaves; false for a line
    // that is no action.
    bool run(std::string_view line)
    {
        m_out.clear();
        m_out += "> ";
        m_out += line;
        m_out += '\n';
        if (!apply(line))
            return false;
        std::fwrite(m_out.data(), 1, m_out.size(), stdout);
        ++m_actions;
        return true;
    }

    // A fresh calculator, as a new start of the page has.
    void restart(std::string_view name)
    {
        brolvent_reset();
        m_known_fills = std::numeric_limits<unsigned>::max();
        std::printf("== %.*s\n", static_cast<int>(name.size()), name.data());
    }

    const Calculator& calculator() const { return page::calculator(); }
    unsigned long actions() const { return m_actions; }

private:
    bool apply(std::string_view line)
    {
        std::string_view rest = line;
        const std::string_view verb = take_word(rest);
        if (verb == "number") {
            const std::optional<std::string> text = unescape(rest);
            if (!text)
                return false;
            print_number(*text);
            return true;
        }
        if (verb == "clear" && rest.empty()) {
            brolvent_clear();
        } else if (verb == "tick" && rest.empty()) {
            brolvent_ad_tick();
        } else if (verb == "date") {
            const std::optional<int> year = parse_integer<int>(take_word(rest));
            const std::optional<int> month = parse_integer<int>(take_word(rest));
            const std::optional<int> day = parse_integer<int>(rest);
            if (!year || !month || !day)
                return false;
            brolvent_date(*year, *month, *day);
        } else if (verb == "choose" || verb == "press") {
            const std::optional<int> index = parse_integer<int>(rest);
            if (!index)
                return false;
            if (verb == "press")
                brolvent_press(*index);
            else
                brolvent_choose(*index);
        } else if (verb == "pick" || verb == "step" || verb == "type") {
            const std::optional<ListId> list = parse_list(take_word(rest));
            if (!list)
                return false;
            if (verb == "type") {
                const std::optional<std::string> text = unescape(rest);
                if (!text)
                    return false;
                // As the page does: the text into the module's buffer, then its length.
                std::memcpy(brolvent_text(static_cast<int>(text->size()) + 1), text->data(), text->size());
                brolvent_type(list_index(*list), static_cast<int>(text->size()));
            } else {
                const std::optional<int> by = parse_integer<int>(rest);
                if (!by)
                    return false;
                if (verb == "pick")
                    brolvent_pick(list_index(*list), *by);
                else
                    brolvent_step(list_index(*list), *by);
            }
        } else {
            return false;
        }
        print_state();
        return true;
    }

    void print_number(std::string_view text)
    {
        const double value = read_number(text);
        char bits[24];
        std::snprintf(bits, sizeof bits, "%016llx",
            static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
        m_out += "number bits ";
        m_out += bits;
        m_out += " text ";
        append_quoted(m_out, format_number(value));
        m_out += " key ";
        m_out += std::to_string(add_key(text));
        m_out += '\n';
    }

    // The page's state, as the page reads it: the lists' items only when a fill changed them.
    void print_state()
    {
        const char* state = brolvent_state(m_known_fills);
        m_out.append(state, static_cast<std::size_t>(brolvent_state_length()));
        m_out += '\n';
        m_known_fills = calculator().fills();
    }

    unsigned m_known_fills = std::numeric_limits<unsigned>::max();
    std::string m_out;
    unsigned long m_actions = 0;
};

std::optional<std::string> read_file(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return std::nullopt;
    std::string data;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        data.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return data;
}

std::vector<std::string_view> split_lines(std::string_view data)
{
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < data.size();) {
        const std::size_t end = std::min(data.find('\n', start), data.size());
        lines.push_back(data.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

int fail(std::string_view message, std::string_view detail = {})
{
    const std::string line = "calculator_driver: " + std::string(message) + std::string(detail) + "\n";
    std::fputs(line.c_str(), stderr);
    return 2;
}

int run_actions(Driver& driver, const char* path)
{
    const std::optional<std::string> data = read_file(path);
    if (!data)
        return fail("cannot read ", path);
    driver.restart(path);
    const std::vector<std::string_view> lines = split_lines(*data);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty() || lines[i].front() == '#')
            continue;
        if (!driver.run(lines[i]))
            return fail("not an action: ", std::string(path) + ":" + std::to_string(i + 1));
    }
    return 0;
}

// A fuzz input's six lines (lens code, ADD, right sphere, left sphere, pressed index, a
// row text) as a user would enter them; the row text, which no user can set, is typed as
// the ADD. Every line and the whole input also go through the number probe.
int run_corpus(Driver& driver, const char* path)
{
    const std::optional<std::string> data = read_file(path);
    if (!data)
        return fail("cannot read ", path);
    driver.restart(path);
    std::vector<std::string_view> line = split_lines(*data);
    line.resize(std::max<std::size_t>(line.size(), 6));

    // The index as the fuzz target reads it: a 64-bit integer saturating at its bounds;
    // beyond int it stays beyond every button.
    std::int64_t index = 0;
    const auto [end, error] = std::from_chars(line[4].data(), line[4].data() + line[4].size(), index);
    if (error == std::errc::result_out_of_range)
        index = !line[4].empty() && line[4].front() == '-' ? std::numeric_limits<std::int64_t>::min()
                                                           : std::numeric_limits<std::int64_t>::max();
    else if (error != std::errc{})
        index = 0;
    const std::int64_t clamped
        = std::clamp<std::int64_t>(index, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    const std::int64_t button = static_cast<std::int64_t>(static_cast<std::uint64_t>(index) % 8) - 1;

    std::vector<std::string> actions;
    if (line[0] == "T")
        actions.emplace_back("choose 0");
    else if (line[0] == "H")
        actions.emplace_back("choose 1");
    actions.push_back("type add " + escaped(line[1]));
    actions.push_back("type rsph " + escaped(line[2]));
    actions.push_back("type lsph " + escaped(line[3]));
    actions.push_back("press " + std::to_string(clamped));
    actions.push_back("press " + std::to_string(button));
    actions.push_back("type add " + escaped(line[5]));
    actions.push_back("press " + std::to_string(button));
    actions.emplace_back("clear");
    for (const std::string_view text : line)
        actions.push_back("number " + escaped(text));
    actions.push_back("number " + escaped(*data));
    for (const std::string& action : actions) {
        if (!driver.run(action))
            return fail("corpus action rejected: ", action);
    }
    return 0;
}

std::string digits(Random& random, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('0' + random.below(10));
    return text;
}

// Something a user might type, or paste: list values, near-numbers, letters, exponents,
// huge and tiny digit strings, blanks, signs, points, commas, control and high bytes.
// One draw a statement: the order of the operands of `+` is the compiler's choice.
std::string random_text(Random& random, const ListState& list)
{
    static const char* const odd_texts[]
        = {"", " ", "\t", "-", "+", ".", "..", "+.", "-.", "--1", "- 1", "1.2.3", "-0.001", "-0.00", "+0.004",
            "0.005", "-0.005", "0.745", "0.495", "2.375", "-2.375", "0.125", "1.005", "21474836.47",
            "21474836.48", "-21474836.48", "99999999999", "340282346638528859811704183484516925440",
            "340282356779733661637539395458142568448", "1e2", "1E-2", "0x1A", "1,75", "-0,5", "1 2",
            "\xc2\xbd", "\xef\xbc\x91.50", "inf", "nan", "3.75", "0.50", "-10.00", "6.00"};
    std::string text;
    const int kind = random.below(20);
    if (kind < 7 && !list.items.empty()) // a value the list offers
        return list.items[static_cast<std::size_t>(random.below(static_cast<int>(list.items.size())))];
    if (kind < 10) { // a near-number
        if (random.one_in(4))
            text += random.one_in(2) ? " " : "\t";
        if (random.one_in(3))
            text += random.one_in(2) ? "-" : "+";
        text += digits(random, random.below(4));
        if (random.below(4) != 0)
            text += '.';
        text += digits(random, random.below(5));
        if (random.one_in(5))
            text += random.pick(odd_texts);
        return text;
    }
    if (kind < 13)
        return random.pick(odd_texts);
    if (kind == 13) { // letters, maybe after a number
        if (random.one_in(2))
            text += digits(random, 1 + random.below(2));
        for (int n = 1 + random.below(5); n > 0; --n)
            text += "abcxyzEeT"[random.below(9)];
        return text;
    }
    if (kind == 14) { // an exponent
        text = digits(random, 1 + random.below(3));
        if (random.one_in(2))
            text += "." + digits(random, 2);
        text += random.one_in(2) ? "e" : "E";
        if (random.one_in(3))
            text += '-';
        return text + digits(random, 1 + random.below(3));
    }
    if (kind == 15) { // a huge digit string, maybe with a fraction
        if (random.one_in(3))
            text += '-';
        text += digits(random, 20 + random.below(380));
        if (random.one_in(2))
            text += "." + digits(random, random.below(50));
        return text;
    }
    if (kind == 16) { // a tiny fraction, maybe in the subnormal range
        text = "0." + std::string(static_cast<std::size_t>(290 + random.below(40)), '0');
        return text + digits(random, 1 + random.below(20));
    }
    if (kind == 17) { // any bytes, NUL and newline included, maybe after a number
        if (random.one_in(2)) {
            text += digits(random, 1) + ".";
            text += digits(random, 2);
        }
        for (int n = random.below(6); n > 0; --n)
            text += static_cast<char>(random.below(256));
        return text;
    }
    // A quarter step typed with fewer or more digits.
    if (random.one_in(3))
        text += '-';
    text += std::to_string(random.below(12)) + ".";
    text += "0257"[random.below(4)];
    text += '5';
    if (random.one_in(2))
        text += digits(random, random.below(3));
    return text;
}

// A digit string of 17 to 40 significant digits, where reading is hardest to round.
std::string random_long_number(Random& random)
{
    const int integer_digits = random.below(25);
    std::string text = integer_digits == 0 ? "0" : digits(random, integer_digits);
    text += '.';
    if (random.one_in(4))
        text += std::string(static_cast<std::size_t>(random.below(330)), '0');
    return text + digits(random, 17 + random.below(24) - std::min(integer_digits, 16));
}

std::string random_action(Random& random, const Calculator& calculator)
{
    const ListId list = list_ids[static_cast<std::size_t>(random.below(3))];
    const ListState& state = calculator.list(list);
    const std::string name(list_name(list));
    const int roll = random.below(100);
    if (roll < 4)
        return "choose " + std::to_string(random.pick({0, 1, 0, 1, 2, -1}));
    if (roll < 22)
        return "pick " + name + " "
            + std::to_string(random.below(static_cast<int>(state.items.size()) + 3) - 1);
    if (roll < 32)
        return "step " + name + " " + std::to_string(random.pick({-1, 1, -1, 1, -2, 3, 0, -100}));
    if (roll < 62) {
        // The ADD decides the row and the buttons: typed into half the time.
        const ListId typed = random.one_in(2) ? ListId::add : list;
        return "type " + std::string(list_name(typed)) + " "
            + escaped(random_text(random, calculator.list(typed)));
    }
    if (roll < 82)
        return "press " + std::to_string(random.below(8) - 1);
    if (roll < 86)
        return "clear";
    if (roll < 88)
        return "tick";
    return "number " + escaped(random.one_in(2) ? random_long_number(random) : random_text(random, state));
}

int run_random(Driver& driver, std::string_view seed_text, std::string_view count_text)
{
    const std::optional<std::uint64_t> seed = parse_integer<std::uint64_t>(seed_text);
    const std::optional<unsigned long> count = parse_integer<unsigned long>(count_text);
    if (!seed || !count)
        return fail("random takes a seed and a count, both whole numbers");
    driver.restart("random " + std::string(seed_text));
    Random random(*seed);
    for (unsigned long i = 0; i < *count; ++i) {
        const std::string action = random_action(random, driver.calculator());
        if (!driver.run(action))
            return fail("generated action rejected: ", action);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    Driver driver;
    int status = 2;
    if (args.size() == 2 && args[0] == "actions") {
        status = run_actions(driver, argv[2]);
    } else if (args.size() >= 2 && args[0] == "corpus") {
        status = 0;
        for (int i = 2; i < argc && status == 0; ++i)
            status = run_corpus(driver, argv[i]);
    } else if (args.size() == 3 && args[0] == "random") {
        status = run_random(driver, args[1], args[2]);
    } else {
        return fail("usage: calculator_driver actions <file> | corpus <file>... | random <seed> <count>");
    }
    std::fflush(stdout);
    std::fprintf(stderr, "calculator_driver: %lu actions\n", driver.actions());
    return status;
}

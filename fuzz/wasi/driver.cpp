// Feeds calculator_fuzzer's LLVMFuzzerTestOneInput where libFuzzer does not exist: in the
// WebAssembly build (wasm32-wasi, as the page's module is built), under Node's WASI.
//   node web/wasi-run.mjs calculator_fuzzer_wasi.wasm -runs=<n> -seed=<s> <corpus folder>
// Every file of the corpus folder (a path below the working folder, the only one WASI opens
// to it) goes first, then <n> inputs from a seeded generator of its own, the same on every
// machine. The last line is libFuzzer's final count, stat::number_of_executed_units. A broken
// rule prints the input it broke on, as printf(1) takes it, and aborts.
#include "../calculator_actions.h"
#include "../checks.h"
#include "tests/differential/random.h"

#include <dirent.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace letter = calculator_actions;

using brolvent::Random;

char any_byte(Random& random)
{
    return static_cast<char>(random.below(256));
}

char one_of(Random& random, std::string_view choices)
{
    return choices[static_cast<std::size_t>(random.below(static_cast<int>(choices.size())))];
}

// A list: mostly one of the three letters, at times any byte.
char list_byte(Random& random)
{
    return random.one_in(16) ? any_byte(random) : one_of(random, "rla");
}

// A number argument: mostly '0' + a value below `bound`, at times the int's ends, -1 or any byte.
char number_byte(Random& random, int bound)
{
    if (random.one_in(16))
        return random.one_in(2) ? one_of(random, {"\x00\xff-/", 4}) : any_byte(random);
    return static_cast<char>('0' + random.below(bound));
}

// A typed text: mostly a number near the lists' values (a row's ADD and a hundredth beside it,
// more digits, a comma for the point, blanks and a sign), else characters of numbers and
// letters, at times any bytes.
std::string text(Random& random)
{
    std::string text;
    switch (random.below(4)) {
    case 0:
    case 1: {
        const int hundredths = 25 * random.below(81) - 1000 + random.below(3) - 1;
        char number[32];
        std::snprintf(number, sizeof number, "%s%s%d.%02d", random.one_in(4) ? " " : "",
            hundredths < 0 ? "-" : (random.one_in(4) ? "+" : ""), std::abs(hundredths) / 100,
            std::abs(hundredths) % 100);
        text = number;
        for (int digits = random.below(4); digits > 0; --digits)
            text += static_cast<char>('0' + random.below(10));
        if (random.one_in(8))
            std::replace(text.begin(), text.end(), '.', ',');
        break;
    }
    case 2:
        for (int length = random.below(12); length > 0; --length)
            text += one_of(random, "0123456789.,-+ \teEaZ");
        break;
    default:
        for (int length = random.below(letter::longest_short_text); length > 0; --length)
            text += any_byte(random);
        break;
    }
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text.substr(0, letter::longest_short_text) + '\n';
}

// An input: mostly a stream of actions as calculator_fuzzer.cpp reads them, at times any bytes.
std::string generated_input(Random& random)
{
    std::string input;
    if (random.one_in(8)) {
        for (int size = random.below(256); size > 0; --size)
            input += any_byte(random);
        return input;
    }
    for (int actions = 1 + random.below(40); actions > 0; --actions) {
        const int kind = random.below(32);
        if (kind < 2) {
            input += letter::choose;
            input += number_byte(random, 3);
        } else if (kind < 8) {
            input += letter::pick;
            input += list_byte(random);
            input += number_byte(random, 82);
        } else if (kind < 13) {
            input += letter::step;
            input += list_byte(random);
            input += random.one_in(4) ? number_byte(random, 10) : one_of(random, "+-");
        } else if (kind < 22) {
            input += letter::type;
            input += list_byte(random);
            input += text(random);
        } else if (kind < 23) {
            input += letter::type_long;
            input += list_byte(random);
            input += any_byte(random);
            input += one_of(random, "0123456789 .-x");
            input += text(random);
        } else if (kind < 30) {
            input += letter::press;
            input += number_byte(random, 7);
        } else if (kind < 31) {
            input += letter::clear;
        } else {
            input += any_byte(random);
        }
    }
    return input;
}

// The input on trial, for the message of a broken rule.
std::string_view current_name;
std::string_view current_input;

void print_current_input()
{
    std::fprintf(stderr, "calculator_fuzzer_wasi: broken on %.*s, which reruns natively after\n  printf '",
        static_cast<int>(current_name.size()), current_name.data());
    for (const char c : current_input) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02x", byte);
    }
    std::fprintf(stderr, "' > input\n");
}

void run(std::string_view name, std::string_view input)
{
    current_name = name;
    current_input = input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

std::string read_file(const std::string& path)
{
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        std::array<char, 4096> buffer{};
        std::size_t got = 0;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0)
            bytes.append(buffer.data(), got);
        std::fclose(file);
    }
    return bytes;
}

// The regular files of `folder`, sorted, so that every run takes them in one order.
std::vector<std::string> files_in(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_type == DT_REG)
                names.push_back(folder + "/" + entry->d_name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

int main(int argc, char** argv)
{
    unsigned long runs = 0;
    std::uint64_t seed = 1;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("-runs="))
            runs = std::strtoul(argv[i] + 6, nullptr, 10);
        else if (arg.starts_with("-seed="))
            seed = std::strtoull(argv[i] + 6, nullptr, 10);
        else
            folders.emplace_back(arg);
    }
    fuzz_checks::before_abort = print_current_input;

    unsigned long executed = 0;
    for (const std::string& folder : folders) {
        const std::vector<std::string> files = files_in(folder);
        if (files.empty()) {
            std::fprintf(stderr, "calculator_fuzzer_wasi: no files in %s\n", folder.c_str());
            return 1;
        }
        for (const std::string& path : files) {
            run(path, read_file(path));
            ++executed;
        }
    }
    Random random(seed);
    for (unsigned long i = 0; i < runs; ++i) {
        const std::string name = "generated input " + std::to_string(i) + " of seed " + std::to_string(seed);
        run(name, generated_input(random));
        ++executed;
    }
    std::printf("calculator_fuzzer_wasi: %lu inputs from the corpus and %lu generated (seed %llu)\n",
        executed - runs, runs, static_cast<unsigned long long>(seed));
    std::printf("stat::number_of_executed_units: %lu\n", executed);
    return 0;
}

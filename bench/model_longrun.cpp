// Long-run memory report for the range computation: 100,000 presses, each an
// ADD or sphere pick (load_shift_row) followed by a range press
// (show_range_result), with heap use before and after.
//
// Heap use is counted two ways: every global operator new/delete of the
// program goes through the counters below, and on glibc mallinfo2() gives the
// bytes in use of the whole C heap. Both measurements follow a warm-up pass
// and are taken with the calculator state freshly set to the same state, so
// any difference is growth. Exits non-zero when the counted live bytes or
// blocks grew. A report, not a test: the time it prints is for information.
#include "model/numbers.h"
#include "model/range.h"
#include "model/tables.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

std::atomic<std::int64_t> live_bytes{0};
std::atomic<std::int64_t> live_blocks{0};
std::atomic<std::int64_t> peak_bytes{0};

// Each block carries its size in front, so delete can count it without a
// platform call. The header keeps the default new alignment.
constexpr std::size_t header = alignof(std::max_align_t);

void* counted_alloc(std::size_t size)
{
    void* raw = std::malloc(size + header);
    if (raw == nullptr)
        return nullptr;
    *static_cast<std::size_t*>(raw) = size;
    const std::int64_t now = live_bytes += static_cast<std::int64_t>(size);
    ++live_blocks;
    if (now > peak_bytes)
        peak_bytes = now;
    return static_cast<char*>(raw) + header;
}

void counted_free(void* block) noexcept
{
    if (block == nullptr)
        return;
    void* raw = static_cast<char*>(block) - header;
    live_bytes -= static_cast<std::int64_t>(*static_cast<std::size_t*>(raw));
    --live_blocks;
    std::free(raw);
}

} // namespace

void* operator new(std::size_t size)
{
    if (void* block = counted_alloc(size))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return counted_alloc(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return counted_alloc(size);
}

void operator delete(void* block) noexcept
{
    counted_free(block);
}

void operator delete[](void* block) noexcept
{
    counted_free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    counted_free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    counted_free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    counted_free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    counted_free(block);
}

namespace {

using namespace brolvent;

constexpr int press_count = 100'000;

struct HeapUse {
    std::int64_t bytes = 0;
    std::int64_t blocks = 0;
    long long malloc_in_use = -1; // -1 where mallinfo2 is not available
};

HeapUse heap_use()
{
    HeapUse use{live_bytes.load(), live_blocks.load()};
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    use.malloc_in_use = static_cast<long long>(mallinfo2().uordblks);
#endif
    return use;
}

// What the calculator window keeps between events: the lens code, the row,
// the six buttons and the three result captions.
struct Window {
    std::string lens_type;
    std::vector<std::string> shift_row;
    std::array<RangeButtonState, range_count> buttons{};
    std::string shift;
    std::string reading_r;
    std::string reading_l;

    void pick(const std::string& add_text)
    {
        ShiftRowLoad load = load_shift_row(lens_type, add_text);
        for (std::size_t i = 0; i < load.buttons.size() && i < buttons.size(); ++i)
            buttons[i] = std::move(load.buttons[i]);
        shift_row = std::move(load.row);
    }

    void press(
        std::ptrdiff_t index, const std::string& add_text, const std::string& right, const std::string& left)
    {
        RangeResult result = show_range_result(shift_row, index, {add_text, right, left});
        shift = std::move(result.shift);
        reading_r = std::move(result.reading_r);
        reading_l = std::move(result.reading_l);
    }
};

// A window freshly set to the same state before and after the run, so the two
// measurements compare: a long-lived string keeps the buffer of the longest
// text it held, which is the window's business, not growth.
void reset(std::optional<Window>& window)
{
    window.emplace();
    window->lens_type = "H";
    window->pick("1.00");
    window->press(1, "1.00", "-2.00", "0.00");
}

// The list values and a spread of typed texts, long ones included.
std::vector<std::string> add_texts()
{
    std::vector<std::string> texts;
    for (int key = 50; key <= 350; key += 25)
        texts.push_back(format_number(key / 100.0));
    for (const char* typed : {"", "abc", "0.745", "0.495", " 1.75", "-1.25", "1e999", "+.", "21474836.48"})
        texts.emplace_back(typed);
    texts.emplace_back(1000, '9');
    return texts;
}

std::vector<std::string> sphere_texts()
{
    std::vector<std::string> texts;
    for (int hundredths = -1000; hundredths <= 1000; hundredths += 25)
        texts.push_back(format_number(hundredths / 100.0));
    for (const char* typed :
        {"", "-", "x", "\xc2\xbd", "  -0.75dpt", "340282346638528859811704183484516925440"})
        texts.emplace_back(typed);
    texts.push_back("-" + std::string(1000, '9'));
    return texts;
}

// A small fixed-seed generator, so every run makes the same presses.
struct Lcg {
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
    std::size_t below(std::size_t bound)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::size_t>((state >> 33) % bound);
    }
};

void print_row(const char* label, const HeapUse& use)
{
    std::printf("%-26s %12lld %12lld %18lld\n", label, static_cast<long long>(use.bytes),
        static_cast<long long>(use.blocks), use.malloc_in_use);
}

} // namespace

int main()
{
    const std::vector<std::string> adds = add_texts();
    const std::vector<std::string> spheres = sphere_texts();
    const std::array<const char*, 6> codes = {"T", "H", "T", "H", "", "Q"};

    // One warm-up pass over every text, so the runtime's one-time set-up on
    // first use (number conversion, locale data) is in place before measuring.
    std::optional<Window> window;
    reset(window);
    for (const char* code : codes) {
        window->lens_type = code;
        for (const std::string& add : adds) {
            window->pick(add);
            for (const std::string& sphere : spheres)
                window->press(0, add, sphere, sphere);
        }
    }
    reset(window);
    const HeapUse before = heap_use();
    peak_bytes = before.bytes;

    Lcg random;
    std::size_t shown_chars = 0; // keeps the results observable
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < press_count; ++i) {
        if (random.below(20) == 0)
            window->lens_type = codes[random.below(codes.size())];
        const std::string& add = adds[random.below(adds.size())];
        const std::string& right = spheres[random.below(spheres.size())];
        const std::string& left = spheres[random.below(spheres.size())];
        window->pick(add);
        // Mostly the six buttons, now and then a press beside them.
        const auto index = static_cast<std::ptrdiff_t>(random.below(8)) - 1;
        window->press(index, add, right, left);
        shown_chars += window->shift.size() + window->reading_r.size() + window->reading_l.size();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const std::int64_t peak = peak_bytes;
    reset(window);
    const HeapUse after = heap_use();

    std::printf("Range computation: %d presses (load_shift_row + show_range_result), %.2f s, %zu result "
                "characters\n",
        press_count, seconds, shown_chars);
    std::printf(
        "%-26s %12s %12s %18s\n", "heap use (after warm-up)", "new'd bytes", "new'd blocks", "malloc in use");
    print_row("before the run", before);
    print_row("after the run", after);
    print_row("growth",
        {after.bytes - before.bytes, after.blocks - before.blocks,
            before.malloc_in_use < 0 ? -1 : after.malloc_in_use - before.malloc_in_use});
    std::printf("peak new'd bytes during the run: %lld\n", static_cast<long long>(peak));
    const bool grew = after.bytes > before.bytes || after.blocks > before.blocks;
    std::printf("%s\n", grew ? "GROWTH: the range computation keeps memory" : "no growth");
    return grew ? 1 : 0;
}

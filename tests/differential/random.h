// The seeded generator of the WebAssembly build's drivers (the differential run's and the
// calculator fuzz target's): the same numbers from the same seed natively and under WASI.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brolvent {

// splitmix64: the same numbers from the same seed on every system (unlike the standard
// library's distributions).
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) { }
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool one_in(int n) { return below(n) == 0; }
    template <typename T, std::size_t N> const T& pick(const T (&items)[N]) { return items[below(N)]; }

private:
    std::uint64_t m_state;
};

} // namespace brolvent

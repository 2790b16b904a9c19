// The letters of the byte stream of user actions that the calculator's fuzz target reads
// (calculator_fuzzer.cpp says what follows each), for the inputs written by hand and by
// the WebAssembly run's generator.
#pragma once

namespace calculator_actions {

inline constexpr char choose = 'L'; // L n: choose lens type n
inline constexpr char pick = 'K'; // K list n: pick item n
inline constexpr char step = 'S'; // S list n: the arrow keys, n items on
inline constexpr char type = 'T'; // T list text '\n': type a short text
inline constexpr char type_long = 'W'; // W list length fill text '\n': type a long text
inline constexpr char press = 'P'; // P n: press range n
inline constexpr char clear = 'C'; // C: Clear
// The list letters; any other byte names a list by its value modulo 3.
inline constexpr char right_sphere = 'r';
inline constexpr char left_sphere = 'l';
inline constexpr char add = 'a';
// A short text ends at '\n' or after this many bytes.
inline constexpr int longest_short_text = 32;

} // namespace calculator_actions

// The page's module: one function a user action, and the state they leave as the JSON the page shows.
#pragma once

#include "model/calculator.h"

extern "C" {

// A buffer of at least `size` bytes for the caller to write a text into before brolvent_type.
char* brolvent_text(int size);
// A fresh calculator and advertisement panel, as at the program's start.
void brolvent_reset();
void brolvent_choose(int index);
void brolvent_pick(int list, int index);
void brolvent_step(int list, int by);
// The list's text is now the first `length` bytes of the text buffer.
void brolvent_type(int list, int length);
void brolvent_press(int index);
void brolvent_clear();
// The advertisement panel's timer tick.
void brolvent_ad_tick();
// Today, as the page's clock reads it: the date the order slip prints. A date that cannot be
// one (month outside 1..12, day outside 1..31) changes nothing. Until the first call the slip
// is dated 1970-01-01; a reset keeps the date, which is the device's and not the calculator's.
void brolvent_date(int year, int month, int day);
// Puts a language in use for every text the module composes (the results in words, the ranges'
// descriptions, the order and its slip): the first `length` bytes of the text buffer are the
// language's code and its catalogue, each a text ending in a zero byte: "de\0source\0text\0...",
// the pairs sorted by source, byte by byte, as the texts file has them. English, the source, has no
// pairs. Returns 1; 0, changing nothing, for a code the program does not speak, a pair cut short,
// or pairs out of order or with a source twice.
int brolvent_language(int length);
// The state as JSON, valid until the next call; the lists' items only when `known_fills` is
// not the calculator's count of fills. "order" is the order on show (its text, its HTML table
// and its slip, dated by brolvent_date), or null when there is none.
const char* brolvent_state(unsigned known_fills);
int brolvent_state_length();

} // extern "C"

namespace brolvent::page {

// The calculator behind the functions, for a caller that chooses its next action by what the
// lists offer (the differential run's generator); the page itself reads only the state.
const Calculator& calculator();

} // namespace brolvent::page

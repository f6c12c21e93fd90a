// The per-value steps of a level statistics request: each value's decimal text is scrambled
// under a key derived from the request key and the value's index, and folded into the
// request's checksum. The statistics service undoes the scrambling with the request key it
// receives as "sp3" and checks the checksum it receives as "sp1".
//
// The rules (they must agree with the service):
// - The request key is drawn from the game's random generator as 1000 + rand() % 9000, so it
//   lies in 1000..9999.
// - The key of value i is statValueKey(requestKey, i) = requestKey + 37 * i (32-bit unsigned).
// - scrambleStatValue replaces the character at position p of the text with
//       ' ' + ((c - ' ') + s) % 95,   s = 1 + (key + 7 * p) % 94,
//   c being its offset in printable ASCII (' ' .. '~'). The shift s lies in 1..94, so every
//   character becomes a different printable one and the text keeps its length; undoing it is
//       c = ' ' + ((scrambled - ' ') + 95 - s) % 95.
//   Only printable texts come back whole (the value texts are decimal digits); a byte outside
//   printable ASCII is scrambled as if its offset were its value modulo 95.
// - The checksum starts at 0 and takes each value in sending order as
//       checksum = checksum * 31 + value   (modulo 2^32).
#pragma once

#include "framework/String.h"

#include <cstdint>

// First and count of the request keys.
constexpr int32_t STATS_REQUEST_KEY_FIRST = 1000;
constexpr int32_t STATS_REQUEST_KEY_COUNT = 9000;

// A fresh request key from the game's random generator.
int32_t drawStatsRequestKey();

// The key the value of the given index is scrambled with.
uint32_t statValueKey(int32_t requestKey, uint32_t index);

// The checksum with the value folded in.
uint32_t foldStatChecksum(uint32_t checksum, uint32_t value);

// The text with every character replaced by its scrambled printable character.
String scrambleStatValue(const String& text, uint32_t key);

// Folds the value into the checksum, scrambles its "%u" text under the value's key and
// appends it to the URL under the name "a<index>"; then the index grows by one.
void addScrambledStat(String& url, uint32_t& index, int32_t requestKey, uint32_t value, uint32_t& checksum);

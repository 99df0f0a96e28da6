#pragma once

#include <QtGlobal>

// The reading of every two-byte GBK code, generated from the Unihan database
// by tools/make_gbk_syllables.py.
namespace smpos::gbk {

inline constexpr int firstLead = 0x81;
inline constexpr int lastLead = 0xFE;
inline constexpr int firstTrail = 0x40;
inline constexpr int lastTrail = 0xFE;
inline constexpr int trailsPerLead = lastTrail - firstTrail + 1;
inline constexpr int codeCount = (lastLead - firstLead + 1) * trailsPerLead;
inline constexpr int syllableCount = 405;

// Toneless syllables ("v" for u-umlaut), numbered from 1; slot 0 is the empty
// text that stands for "no reading".
extern const char *const syllables[syllableCount + 1];

// Syllable number of the code (L, T), at (L - 0x81) * 191 + (T - 0x40); 0 = none.
extern const quint16 syllableOfCode[codeCount];

} // namespace smpos::gbk

#pragma once

#include <QtGlobal>

// The Chinese calendar 1901..2050, one 4-byte entry per Gregorian year,
// generated from a published-calendar source by tools/make_lunar_table.py.
namespace smpos::lunar {

inline constexpr int firstYear = 1901;
inline constexpr int lastYear = 2050;

// [0] bit 7: 1 January lies in month 12 (else 11); low bits: its lunar day.
// [1], [2] one bit per month from the one in progress on 1 January, most
//          significant first: set = 30 days, clear = 29.
// [3] the leap month that begins during the year (0 = none); it follows the
//     month with the same number.
extern const quint8 yearTable[lastYear - firstYear + 1][4];

} // namespace smpos::lunar

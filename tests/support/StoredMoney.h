#pragma once

#include <QString>

#include <cmath>

// Money as the tests read it back from the database. QCOMPARE takes two
// doubles as equal within about 1e-12, which hides the binary dust these
// checks are after (63.449999999999996 for 63.45); these compare exactly.

// The value with every digit a double has: 63.449999999999996 does not read
// as 63.45, nor 4.4e-16 as 0.
inline QString exactly(double value)
{
    return QString::number(value, 'g', 17);
}

// The whole fen of an amount, for sums that must come out exactly.
inline qint64 fen(double amount)
{
    return std::llround(amount * 100);
}

// Whether an amount is stored as a whole number of fen: the double nearest
// to its two-place decimal, as 63.45 is and 63.449999999999996 is not.
inline bool toTheFen(double amount)
{
    return amount == double(fen(amount)) / 100;
}

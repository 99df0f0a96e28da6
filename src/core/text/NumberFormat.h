#pragma once

#include <QString>

#include <optional>

namespace smpos {

// Numbers as the shop sees them: the edits, grids, footers, exports, print
// templates and the stored amounts all round and format through here.
//
// Rounding is decimal and half away from zero on the value's 15 significant
// digits, so an amount such as 3 × 1.15 (stored as 3.4499999…) shows as 3.45,
// as the cashier expects, instead of the binary value's 3.44.
class NumberFormat
{
public:
    // The system's separators (the Chinese locale's).
    static QString decimalSeparator();
    static QString groupSeparator();

    // The value with exactly `decimals` decimals ("-1234.50"); no minus sign
    // when the rounded value is zero.
    static QString fixed(double value, int decimals);

    // The value rounded to `decimals` places by the same rule, as a number:
    // what an amount is stored as. 0 and negative places leave it unchanged.
    static double round(int decimals, double value);

    // Formats with a picture such as ",0.00" or "￥,0.00;-￥,0.00":
    // - up to three sections split by ";": positive, negative, zero. A value
    //   that rounds to zero takes the zero section (else the first); a negative
    //   value without its own section gets a "-" before the first section.
    // - "0" is a digit that always shows, "#" a digit that shows when needed;
    //   the first "." places the decimal separator; a "," anywhere groups the
    //   whole part in thousands.
    // - text in '…' or "…" and any other character is copied as it is when it
    //   stands before or after the digits; the scientific form is not supported.
    static QString format(const QString &picture, double value);

    // One section of a picture as format() reads it: the literal text before
    // and after the digits (text between digits is dropped) and the digit places.
    struct Section
    {
        QString prefix;
        QString suffix;
        bool hasNumber = false;
        bool grouped = false;
        int minWhole = 0;
        int minFraction = 0;
        int maxFraction = 0;
    };

    // A picture's sections; an empty negative or zero section is not given.
    struct Picture
    {
        Section positive;
        std::optional<Section> negative;
        std::optional<Section> zero;
    };
    static Picture picture(const QString &text);

    // How format() shows a value: the section it takes and whether a "-" goes
    // before it. roundsToZero: the value rounds to zero in the section its
    // sign picks, and is shown by the zero section (the first when there is
    // none) without a sign.
    struct Choice
    {
        Section section;
        bool minus = false;
        bool roundsToZero = false;
    };
    static Choice choose(const Picture &picture, double value);
};

} // namespace smpos

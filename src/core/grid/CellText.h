#pragma once

#include <QString>

namespace smpos {

// Rules for the texts of exported cells that every export shares.
class CellText
{
public:
    // Excel keeps at most this many characters (UTF-16 units) in a cell.
    static constexpr qsizetype ExcelLimit = 32767;

    // The text cut to at most `limit` UTF-16 units; a character outside the
    // basic plane is dropped whole rather than cut in half.
    static QString cut(const QString &text, qsizetype limit = ExcelLimit);

    // Whether a spreadsheet reading the text from a plain text or HTML file
    // would take it as a formula: it begins with "=", "+", "-" or "@".
    static bool startsLikeFormula(const QString &text);
};

} // namespace smpos

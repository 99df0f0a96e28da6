#pragma once

#include <QDateTime>
#include <QString>

namespace smpos {

// The fixed formats of the stored data: dates as text, amounts rounded by
// decimal formatting.
class Formats
{
public:
    // "YYYY-MM-DD HH:MM:SS", the form every date is stored in.
    static QString dateTime(const QDateTime &when);
    static QString now();
    // "YYYY-MM-DD", what date filters compare.
    static QString date(const QDate &day);
    // A stored date text ("YYYY-MM-DD HH:MM:SS", or the date alone) read back;
    // invalid when it is neither.
    static QDateTime parseDateTime(const QString &text);

    // What a text input is stored as: trimmed, and empty text rather than a
    // missing value when nothing was typed.
    static QString storedText(const QString &input);
    // Empty text rather than a missing value; the text itself is kept as given.
    static QString nonNull(const QString &text);

    // x written with n decimals and read back, halves rounded away from zero,
    // judged on the value's 15 significant digits (so 3 × 1.15, stored as
    // 3.4499…, gives 3.45 as the shop expects). x = 0 or n < 0 gives x.
    static double round(int decimals, double x);

    // What a money column is written with. Amounts (of a document, a line, a
    // payment, a settlement, a stored-value movement, an income or expense)
    // are kept to the fen, so that lines add up to their header and a debt
    // settled in full is open by exactly 0. Unit prices and costs keep the
    // four places every money column holds (a weighed item at 3.4567 per kg).
    static constexpr int AmountDecimals = 2;
    static constexpr int PriceDecimals = 4;
    // x to the fen; never -0.
    static double amount(double x);
    // x to the four places of a money column; never -0.
    static double price(double x);
};

} // namespace smpos

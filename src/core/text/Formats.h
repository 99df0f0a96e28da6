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
};

} // namespace smpos

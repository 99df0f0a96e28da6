/*
 * Keeps dates in the fixed text forms the data is stored in and rounds money values; rounding goes
 * through NumberFormat, so stored amounts match what the grids show.
 */
#include "core/text/Formats.h"

#include "core/text/NumberFormat.h"

using namespace Qt::StringLiterals;

namespace smpos {

QString Formats::dateTime(const QDateTime &when)
{
    return when.toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

QString Formats::now()
{
    return dateTime(QDateTime::currentDateTime());
}

QString Formats::date(const QDate &day)
{
    return day.toString(u"yyyy-MM-dd"_s);
}

QDateTime Formats::parseDateTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QDateTime when = QDateTime::fromString(trimmed, u"yyyy-MM-dd HH:mm:ss"_s);
    if (when.isValid())
        return when;
    // Text without a time part fails the first parse and is taken as that day at midnight; any
    // other text gives an invalid QDateTime.
    const QDate day = QDate::fromString(trimmed, u"yyyy-MM-dd"_s);
    return day.isValid() ? QDateTime(day, QTime(0, 0)) : QDateTime();
}

QString Formats::storedText(const QString &input)
{
    return nonNull(input.trimmed());
}

QString Formats::nonNull(const QString &text)
{
    return text.isNull() ? u""_s : text;
}

double Formats::round(int decimals, double x)
{
    return NumberFormat::round(decimals, x);
}

double Formats::amount(double x)
{
    // Adding 0 turns the -0 of a rounded -0.001 into 0.
    return round(AmountDecimals, x) + 0.0;
}

double Formats::price(double x)
{
    return round(PriceDecimals, x) + 0.0;
}

} // namespace smpos

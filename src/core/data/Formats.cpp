/*
 * Writes dates as yyyy-MM-dd and date times with 24-hour time to the second, with now() reading
 * the local clock. round() only forwards to NumberFormat.
 */
#include "data/Formats.h"

#include "text/NumberFormat.h"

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

double Formats::round(int decimals, double x)
{
    return NumberFormat::round(decimals, x);
}

} // namespace smpos

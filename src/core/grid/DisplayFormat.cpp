#include "grid/DisplayFormat.h"

#include "text/Formats.h"
#include "text/NumberFormat.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace smpos {

QString DisplayFormat::number(double value, const QString &format)
{
    if (!std::isfinite(value))
        return QString::number(value);
    return NumberFormat::format(format, value);
}

bool DisplayFormat::isNumeric(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

DisplayFormat::Kind DisplayFormat::kind(const QVariant &value)
{
    if (value.isNull())
        return Kind::Empty;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Number;
    default:
        break;
    }
    if (isNumeric(value))
        return Kind::Integer;
    return text(value).isEmpty() ? Kind::Empty : Kind::Text;
}

QString DisplayFormat::text(const QVariant &value, const QString &format)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return number(value.toDouble(), format);
    case QMetaType::QDate:
        return Formats::date(value.toDate());
    case QMetaType::QDateTime:
        return Formats::dateTime(value.toDateTime());
    case QMetaType::QTime:
        return value.toTime().toString(u"HH:mm:ss"_s);
    default:
        break;
    }
    if (isNumeric(value))
        return format.isEmpty() ? value.toString() : number(value.toDouble(), format);
    return value.toString();
}

QString DisplayFormat::excelFormat(const QString &format)
{
    QString out;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty())
            out += u'"' + literal + u'"';
        literal.clear();
    };
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'"' || c == u'\'') {
            const qsizetype close = format.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? format.size() : close;
            literal += format.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == u'0' || c == u'#' || c == u'.' || c == u',' || c == u';') {
            flush();
            out += c;
        } else {
            literal += c;
        }
    }
    flush();
    return out;
}

} // namespace smpos

/*
 * Shows stored values for grids and turns NumberFormat pictures into Excel number formats. text
 * and kind sort a QVariant by its type id and send numbers through NumberFormat::format.
 * excelFormat rebuilds each picture section from its prefix, digits and suffix and joins the
 * sections with semicolons. The three-argument form asks NumberFormat which section the grid shows
 * for the value. Where a spreadsheet would pick another section or keep a bare point, it writes
 * that one section for both signs.
 */
#include "core/grid/DisplayFormat.h"

#include "core/text/Formats.h"
#include "core/text/NumberFormat.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

using Section = NumberFormat::Section;

// Literal text in Excel's quotes; a quote itself is escaped outside them.
QString quoted(const QString &text)
{
    QString out;
    QString run;
    // Each run of plain characters becomes one quoted literal, and an empty run adds nothing: a"b
    // gives "a"\""b".
    auto flush = [&] {
        if (!run.isEmpty())
            out += u'"' + run + u'"';
        run.clear();
    };
    for (const QChar c : text) {
        if (c == u'"') {
            flush();
            out += u"\\\""_s;
        } else {
            run += c;
        }
    }
    flush();
    return out;
}

// When point is false, the decimal point and every fraction place are left out.
QString excelSection(const Section &s, bool point)
{
    QString out = quoted(s.prefix);
    if (s.hasNumber) {
        if (s.grouped) {
            // Excel groups only with a comma between digit places: "#,##0".
            QString whole = QString(qMax(0, 4 - s.minWhole), u'#') + QString(s.minWhole, u'0');
            whole.insert(whole.size() - 3, u',');
            out += whole;
        } else {
            out += s.minWhole > 0 ? QString(s.minWhole, u'0') : u"#"_s;
        }
        if (point && s.maxFraction > 0)
            out +=
                u'.' + QString(s.minFraction, u'0') + QString(s.maxFraction - s.minFraction, u'#');
    }
    return out + quoted(s.suffix);
}

// The decimals of |value| rounded to `decimals` places by the grid's rule.
QString roundedFraction(double value, int decimals)
{
    if (decimals <= 0)
        return {};
    // The absolute value is used, so the last `decimals` characters are always digits and never a
    // sign.
    const QString text = NumberFormat::fixed(std::fabs(value), decimals);
    return text.right(decimals);
}

bool hasFraction(double value, int decimals)
{
    const QString fraction = roundedFraction(value, decimals);
    // Returns true when any rounded decimal is not zero. 3.001 at two places gives "00", which is
    // false; no decimals gives an empty text, also false.
    return fraction.count(u'0') != fraction.size();
}

} // namespace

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
    // Other numeric types are Integer. Any remaining value is Empty when its text is empty, so an
    // empty string counts as Empty.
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
    const NumberFormat::Picture picture = NumberFormat::picture(format);
    const QString first = excelSection(picture.positive, true);
    // A picture with only a positive section stays one section.
    if (!picture.negative && !picture.zero)
        return first;
    // An empty negative section means "the first one with a minus" to the
    // grid, but "show nothing" to a spreadsheet.
    QString out =
        first + u';' + (picture.negative ? excelSection(*picture.negative, true) : u"-"_s + first);
    if (picture.zero)
        out += u';' + excelSection(*picture.zero, true);
    return out;
}

QString DisplayFormat::excelFormat(const QString &format, double value, Kind kind)
{
    if (format.isEmpty())
        return kind == Kind::Integer ? u"0"_s : QString();
    if (!std::isfinite(value))
        return excelFormat(format);

    const NumberFormat::Picture picture = NumberFormat::picture(format);
    const NumberFormat::Choice shown = NumberFormat::choose(picture, value);
    const Section &section = shown.section;
    // The point stays when the section requires decimals or when the rounded value has a non-zero
    // decimal.
    const bool point = section.minFraction > 0 || hasFraction(value, section.maxFraction);

    // A spreadsheet takes the section by the stored value's sign.
    const bool otherSection = value != 0 && shown.roundsToZero && (value < 0 || picture.zero);
    const bool droppedPoint = section.hasNumber && section.maxFraction > 0 && !point;
    if (!otherSection && !droppedPoint)
        return excelFormat(format);
    // The section alone, for positive and negative values alike; a spreadsheet
    // shows the second one without a sign of its own.
    const QString alone = excelSection(section, point);
    // -0.004 in "0.00" gives "0.00;0.00", and 3 in "#.##" gives "#;#".
    return alone + u';' + (shown.minus ? u"-"_s : QString()) + alone;
}

} // namespace smpos

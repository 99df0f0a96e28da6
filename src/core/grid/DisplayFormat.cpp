#include "grid/DisplayFormat.h"

#include "text/Formats.h"
#include "text/NumberFormat.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// A section of a picture as NumberFormat reads it: literal text before and
// after the digits; literal text between digits is dropped.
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

QStringList splitSections(const QString &picture)
{
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

Section parseSection(const QString &text)
{
    Section s;
    QString pending;
    bool point = false;
    auto numberPart = [&] {
        if (!s.hasNumber)
            s.prefix = pending;
        s.hasNumber = true;
        pending.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"' || c == u'\'') {
            const qsizetype close = text.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? text.size() : close;
            pending += text.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == u'0' || c == u'#') {
            numberPart();
            if (!point) {
                if (c == u'0')
                    ++s.minWhole;
            } else {
                ++s.maxFraction;
                if (c == u'0')
                    s.minFraction = s.maxFraction;
            }
        } else if (c == u'.') {
            numberPart();
            point = true;
        } else if (c == u',') {
            numberPart();
            s.grouped = true;
        } else {
            pending += c;
        }
    }
    if (s.hasNumber)
        s.suffix = pending;
    else
        s.prefix = pending;
    return s;
}

// Literal text in Excel's quotes; a quote itself is escaped outside them.
QString quoted(const QString &text)
{
    QString out;
    QString run;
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
    const QString text = NumberFormat::fixed(std::fabs(value), decimals);
    return text.right(decimals);
}

bool hasFraction(double value, int decimals)
{
    const QString fraction = roundedFraction(value, decimals);
    return fraction.count(u'0') != fraction.size();
}

bool roundsToZero(double value, int decimals)
{
    const QString text = NumberFormat::fixed(std::fabs(value), qMax(0, decimals));
    for (const QChar c : text) {
        if (c.isDigit() && c != u'0')
            return false;
    }
    return true;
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
    const QStringList sections = splitSections(format);
    auto has = [&](int i) { return sections.size() > i && !sections.at(i).isEmpty(); };
    const QString first = excelSection(parseSection(sections.at(0)), true);
    if (!has(1) && !has(2))
        return first;
    // An empty negative section means "the first one with a minus" to the
    // grid, but "show nothing" to a spreadsheet.
    QString out =
        first + u';' + (has(1) ? excelSection(parseSection(sections.at(1)), true) : u"-"_s + first);
    if (has(2))
        out += u';' + excelSection(parseSection(sections.at(2)), true);
    return out;
}

QString DisplayFormat::excelFormat(const QString &format, double value, Kind kind)
{
    if (format.isEmpty())
        return kind == Kind::Integer ? u"0"_s : QString();
    if (!std::isfinite(value))
        return excelFormat(format);

    // The section the grid picks, as NumberFormat does it.
    const QStringList sections = splitSections(format);
    auto has = [&](int i) { return sections.size() > i && !sections.at(i).isEmpty(); };
    const int zeroSection = has(2) ? 2 : 0;
    int index = value < 0 && has(1) ? 1 : value == 0 ? zeroSection : 0;
    bool minus = value < 0 && !has(1);
    Section section = parseSection(sections.at(index));
    const bool zero = roundsToZero(value, section.maxFraction);
    if (zero) {
        minus = false;
        if (index != zeroSection) {
            index = zeroSection;
            section = parseSection(sections.at(index));
        }
    }
    const bool point = section.minFraction > 0 || hasFraction(value, section.maxFraction);

    const bool otherSection = value != 0 && zero && (value < 0 || zeroSection != 0);
    const bool droppedPoint = section.hasNumber && section.maxFraction > 0 && !point;
    if (!otherSection && !droppedPoint)
        return excelFormat(format);
    // The section alone, for positive and negative values alike; a spreadsheet
    // shows the second one without a sign of its own.
    const QString shown = excelSection(section, point);
    return shown + u';' + (minus ? u"-"_s : QString()) + shown;
}

} // namespace smpos

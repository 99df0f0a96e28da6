/*
 * Formats numbers and other stored values for display with picture formats, and turns pictures
 * into Excel's quoted form. number() splits a picture into sections and picks one by the value's
 * sign. It parses that section into a Picture and rounds in decimal through roundDecimal. It then
 * joins sign, prefix, grouped whole part, trimmed fraction and suffix. text() and kind() dispatch
 * on the QVariant's type.
 */
#include "reports/DisplayFormat.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <string>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// The rounded magnitude split at the decimal point; zero is set when every kept digit is 0.
struct Rounded
{
    QString whole;    // without leading zeros; empty for 0
    QString fraction; // exactly the asked number of digits
    bool zero = true;
};

// |value| rounded half away from zero to `decimals` places, judged on its 15
// significant digits: that is all a double holds reliably, and it is what the
// shop typed.
Rounded roundDecimal(double value, int decimals)
{
    // Scientific form with 14 digits after the point holds 15 significant digits; 3 × 1.15 gives
    // mantissa 345000000000000 and exponent 0, so 2 decimals keep 345 and the next digit 0 leaves
    // them.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, 14);
    const std::string sci(buffer, written.ptr); // d.dddddddddddddde±xx
    const std::size_t e = sci.find('e');
    const std::string mantissa = sci.substr(0, 1) + sci.substr(2, e - 2);
    const int exponent = std::stoi(sci.substr(e + 1));

    // The digits of |value| × 10^decimals, most significant first.
    std::string digits;
    // keep counts the digits from the leading one to the last kept decimal. For 0.005 to 2 places
    // it is 0, so nothing is kept, but the first dropped digit 5 rounds up to 1; that is padded to
    // 001 and read as 0.01. A negative keep never rounds up.
    const long keep = long(exponent) + 1 + decimals;
    bool up = false;
    if (keep >= 0) {
        const auto k = static_cast<std::size_t>(keep);
        digits = mantissa.substr(0, std::min(k, mantissa.size()));
        digits.resize(k, '0');
        up = k < mantissa.size() && mantissa[k] >= '5';
    }
    // Trailing 9s become 0s, and a carry past the first digit adds a leading 1: 9.995 to 2 places
    // goes from 999 to 1000, that is 10.00.
    if (up) {
        long i = static_cast<long>(digits.size()) - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
            digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0)
            ++digits[static_cast<std::size_t>(i)];
        else
            digits.insert(digits.begin(), '1');
    }
    // Padding to at least decimals + 1 digits keeps split at one or more.
    if (digits.size() < static_cast<std::size_t>(decimals) + 1)
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');

    Rounded r;
    const std::size_t split = digits.size() - static_cast<std::size_t>(decimals);
    // Zeros are cut from the whole part only, so a value below 1 has an empty whole part.
    const std::size_t lead = std::min(digits.find_first_not_of('0'), split);
    r.whole = QString::fromLatin1(digits.substr(lead, split - lead));
    r.fraction = QString::fromLatin1(digits.substr(split));
    r.zero = digits.find_first_not_of('0') == std::string::npos;
    return r;
}

// '#,##0.0#' parses to grouped, minWhole 1 (zeros before the point), maxFraction 2 (placeholders
// after it) and minFraction 1 (position of the last zero after it).
struct Picture
{
    QString prefix;
    QString suffix;
    bool hasDigits = false;
    bool grouped = false;
    int minWhole = 0;
    int minFraction = 0;
    int maxFraction = 0;
};

Picture parse(const QString &section)
{
    Picture p;
    QString literal;
    bool point = false;
    auto digitPart = [&] {
        if (!p.hasDigits)
            p.prefix = literal;
        // Text between digit placeholders is dropped, as there is no place
        // for it in the number.
        literal.clear();
        p.hasDigits = true;
    };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == u'"' || c == u'\'') {
            const qsizetype close = section.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? section.size() : close;
            literal += section.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == u'0' || c == u'#') {
            digitPart();
            if (!point) {
                if (c == u'0')
                    ++p.minWhole;
            } else {
                ++p.maxFraction;
                if (c == u'0')
                    p.minFraction = p.maxFraction;
            }
        } else if (c == u'.' && !point) {
            digitPart();
            point = true;
        } else if (c == u',' && (section.contains(u'0') || section.contains(u'#'))) {
            digitPart();
            p.grouped = true;
        } else {
            literal += c;
        }
    }
    // A section without placeholders keeps all its text as prefix, which number() then returns
    // alone.
    if (p.hasDigits)
        p.suffix = literal;
    else
        p.prefix = literal;
    return p;
}

QStringList sections(const QString &format)
{
    // Starting with one empty part makes an empty format one empty section; quotes stay in the
    // parts for parse() to read.
    QStringList parts{QString()};
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            parts.append(QString());
            continue;
        }
        parts.last() += c;
    }
    return parts;
}

QString grouped(const QString &whole)
{
    QString out;
    const qsizetype n = whole.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += whole.at(i);
    }
    return out;
}

QString shortest(double value)
{
    // Any value equal to 0, negative zero included, gives 0.
    if (value == 0)
        return u"0"_s;
    return QString::number(value, 'g', 15);
}

} // namespace

QString DisplayFormat::number(double value, const QString &format)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (format.isEmpty())
        return shortest(value);

    const QStringList parts = sections(format);
    // An empty negative or zero section counts as absent, so '0.00;;' formats every value with its
    // first section.
    auto has = [&](int i) { return parts.size() > i && !parts.at(i).isEmpty(); };
    const int zeroSection = has(2) ? 2 : 0;

    int index = 0;
    bool minus = false;
    if (value < 0) {
        if (has(1))
            index = 1;
        else
            minus = true;
    } else if (value == 0) {
        index = zeroSection;
    }
    Picture p = parse(parts.at(index));
    Rounded r = roundDecimal(value, p.maxFraction);
    // With '0.00', -0.004 rounds to zero, so it loses its sign and shows 0.00 from the zero
    // section.
    if (r.zero) {
        // A value that rounds to nothing shows as zero, without a sign.
        minus = false;
        if (index != zeroSection) {
            index = zeroSection;
            p = parse(parts.at(index));
            r = roundDecimal(0, p.maxFraction);
        }
    }
    if (!p.hasDigits)
        return p.prefix;

    QString whole = r.whole;
    // '0.00' shows 0.5 as 0.50, while '#.##' leaves the whole part empty and shows .5.
    if (whole.size() < p.minWhole)
        whole.prepend(QString(p.minWhole - whole.size(), u'0'));
    if (p.grouped)
        whole = grouped(whole);
    QString fraction = r.fraction;
    // Optional trailing zeros are dropped down to minFraction: '0.0#' shows 2.50 as 2.5 and 2 as
    // 2.0.
    while (fraction.size() > p.minFraction && fraction.endsWith(u'0'))
        fraction.chop(1);

    QString text = minus ? u"-"_s : QString();
    text += p.prefix + whole;
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return text + p.suffix;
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
        return value.toDate().toString(u"yyyy-MM-dd"_s);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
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
    // Quoted text and every other non-placeholder character collect into one quoted run: '0条记录'
    // becomes 0"条记录".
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

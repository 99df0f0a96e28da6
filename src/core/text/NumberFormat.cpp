/*
 * Rounds and formats numbers on decimal digit strings rather than binary arithmetic. roundDecimal
 * prints the magnitude to 15 significant digits, cuts it at the asked decimals and rounds half
 * away from zero; fixed, round and format build their text from its whole and fraction parts.
 * format splits a picture into sections, lets choose pick one by sign and by rounding to zero,
 * then pads, groups and trims the digits.
 */
#include "core/text/NumberFormat.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

const QLocale &systemLocale()
{
    static const QLocale locale(QLocale::Chinese, QLocale::China);
    return locale;
}

struct Rounded
{
    QString whole;    // without leading zeros, empty for 0
    QString fraction; // exactly the asked number of digits
    bool zero = true;
};

// |value| rounded half away from zero to `decimals` places, on its 15
// significant digits.
Rounded roundDecimal(double value, int decimals)
{
    Rounded r;
    if (!std::isfinite(value)) {
        r.whole = QString::number(std::fabs(value));
        r.zero = false;
        return r;
    }
    QByteArray digits; // |value| × 10^decimals, most significant digit first
    const double magnitude = std::fabs(value);
    if (magnitude != 0) {
        const QByteArray sci = QByteArray::number(magnitude, 'e', 14); // d.ddd…e±xx
        const qsizetype e = sci.indexOf('e');
        QByteArray mantissa = sci.left(e);
        mantissa.remove(1, 1);
        const int exponent = sci.mid(e + 1).toInt();
        // keep is the count of mantissa digits down to the last asked decimal: 3.4499999999999997
        // prints as 3.45000000000000e+00, so at 1 decimal keep is 2, the digits are 34 and the
        // next digit 5 rounds them up to 35.
        const qsizetype keep = qsizetype(exponent) + 1 + decimals;
        bool up = false;
        // A negative keep means the value is below a tenth of the last place, so it rounds to zero
        // with no digits.
        if (keep >= 0) {
            digits = mantissa.left(keep);
            if (digits.size() < keep)
                digits.append(QByteArray(keep - digits.size(), '0'));
            up = keep < mantissa.size() && mantissa.at(keep) >= '5';
        }
        if (up) {
            qsizetype i = digits.size() - 1;
            while (i >= 0 && digits.at(i) == '9')
                digits[i--] = '0';
            if (i >= 0)
                digits[i] = char(digits.at(i) + 1);
            else
                digits.prepend('1');
        }
    }
    // Padding to decimals + 1 digits always leaves a whole part, which is then stripped of zeros:
    // 0.05 at 2 places gives 005, so whole is empty and fraction is 05.
    if (digits.size() < decimals + 1)
        digits.prepend(QByteArray(decimals + 1 - digits.size(), '0'));
    QByteArray whole = digits.left(digits.size() - decimals);
    qsizetype lead = 0;
    while (lead < whole.size() && whole.at(lead) == '0')
        ++lead;
    r.whole = QString::fromLatin1(whole.mid(lead));
    r.fraction = QString::fromLatin1(digits.right(decimals));
    r.zero = r.whole.isEmpty() && r.fraction.count(u'0') == r.fraction.size();
    return r;
}

// Literal text waits in pending; the first digit, point or comma makes it the prefix, later
// pending text between digits is dropped, and what is left at the end is the suffix, or the prefix
// of a section without digits.
NumberFormat::Section parseSection(const QString &text)
{
    NumberFormat::Section s;
    QString pending; // literal text not yet placed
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
            // Before the point only 0s count, as the minimum whole width; after it each place
            // raises maxFraction and a 0 lifts minFraction to that place, so 0.0# gives a minimum
            // of 1 and a maximum of 2.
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

QString group(const QString &whole)
{
    QString out;
    const qsizetype n = whole.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += NumberFormat::groupSeparator();
        out += whole.at(i);
    }
    return out;
}

} // namespace

QString NumberFormat::decimalSeparator()
{
    return systemLocale().decimalPoint();
}

QString NumberFormat::groupSeparator()
{
    return systemLocale().groupSeparator();
}

QString NumberFormat::fixed(double value, int decimals)
{
    decimals = qMax(0, decimals);
    const Rounded r = roundDecimal(value, decimals);
    // The sign goes by the unrounded value but is dropped when the digits round to zero, so -0.004
    // at 2 places prints 0.00.
    QString text = (value < 0 && !r.zero) ? u"-"_s : QString();
    text += r.whole.isEmpty() ? u"0"_s : r.whole;
    if (decimals > 0)
        text += decimalSeparator() + r.fraction;
    return text;
}

double NumberFormat::round(int decimals, double value)
{
    if (value == 0 || decimals < 0 || !std::isfinite(value))
        return value;
    const Rounded r = roundDecimal(value, decimals);
    QString text = value < 0 ? u"-"_s : QString();
    text += r.whole.isEmpty() ? u"0"_s : r.whole;
    if (decimals > 0)
        text += u'.' + r.fraction;
    return text.toDouble();
}

NumberFormat::Picture NumberFormat::picture(const QString &text)
{
    const QStringList sections = splitSections(text);
    const auto given = [&](int i) {
        return sections.size() > i && !sections.at(i).isEmpty()
                   ? std::optional<Section>(parseSection(sections.at(i)))
                   : std::nullopt;
    };
    return {parseSection(sections.at(0)), given(1), given(2)};
}

NumberFormat::Choice NumberFormat::choose(const Picture &picture, double value)
{
    const Section &zeroSection = picture.zero ? *picture.zero : picture.positive;
    Choice c;
    if (value < 0 && picture.negative) {
        c.section = *picture.negative;
    } else if (value < 0) {
        c.section = picture.positive;
        c.minus = true;
    } else {
        c.section = value == 0 ? zeroSection : picture.positive;
    }
    // Rounding to zero is judged at the chosen section's places: -0.004 under 0.00;(0.00) leaves
    // the negative section for the first one and prints 0.00 without a minus.
    c.roundsToZero = roundDecimal(value, c.section.maxFraction).zero;
    if (c.roundsToZero) {
        c.section = zeroSection;
        c.minus = false;
    }
    return c;
}

QString NumberFormat::format(const QString &picture, double value)
{
    if (picture.isEmpty())
        return QLocale::c().toString(value, 'g', 15);
    const Choice shown = choose(NumberFormat::picture(picture), value);
    const Section &p = shown.section;
    if (!p.hasNumber)
        return p.prefix;
    // Formatting 0 instead of the value matters when the zero section has more places: 0.3 under
    // 0;-0;0.000 rounds to zero in the first section and must print 0.000, not 0.300.
    const Rounded r = roundDecimal(shown.roundsToZero ? 0.0 : value, p.maxFraction);

    QString whole = r.whole;
    if (whole.size() < p.minWhole)
        whole.prepend(QString(p.minWhole - whole.size(), u'0'));
    if (p.grouped)
        whole = group(whole);
    QString fraction = r.fraction;
    // Zeros past minFraction are cut, so # places vanish when zero and an empty fraction drops the
    // separator: 1.50 under 0.0# prints 1.5.
    while (fraction.size() > p.minFraction && fraction.endsWith(u'0'))
        fraction.chop(1);

    QString text = shown.minus ? u"-"_s : QString();
    text += p.prefix + whole;
    if (!fraction.isEmpty())
        text += decimalSeparator() + fraction;
    return text + p.suffix;
}

} // namespace smpos

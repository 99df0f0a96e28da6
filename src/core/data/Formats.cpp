#include "data/Formats.h"

#include <charconv>
#include <cmath>
#include <string>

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
    if (x == 0 || decimals < 0 || !std::isfinite(x))
        return x;
    // Beyond this a double has no more decimal digits to lose.
    if (decimals > 350)
        return x;

    // The exact decimal expansion of the stored value: a double has at most
    // 1074 binary places, and each takes one decimal place.
    // (to_chars, unlike printf, ignores the locale's decimal point.)
    char expansion[1500];
    const auto written = std::to_chars(expansion, expansion + sizeof expansion, std::fabs(x),
                                       std::chars_format::fixed, 1100);
    std::string digits(expansion, written.ptr);
    const std::size_t dot = digits.find('.');
    const std::size_t cut = dot + 1 + static_cast<std::size_t>(decimals);
    const bool up = digits[cut] >= '5';
    digits.resize(decimals == 0 ? dot : cut);

    if (up) {
        // Add one in the last kept place, carrying to the left.
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[i] == '.')
                continue;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
        }
        if (i < 0)
            digits.insert(digits.begin(), '1');
    }
    double magnitude = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    return x < 0 ? -magnitude : magnitude;
}

} // namespace smpos

#include "core/text/ChineseMoney.h"

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

constexpr int positions = 18; // 整 and 17 digits
const QString digitChars = u"零壹贰叁肆伍陆柒捌玖"_s;
// Position 0 is the closing 整; then 厘 分 角 元 and the groups of four.
const QString unitChars = u"整厘分角元拾佰仟万拾佰仟亿拾佰仟兆拾"_s;

} // namespace

QString ChineseMoney::capitals(double amount, const QString &defaultText)
{
    // Thousandths, halves to even (the default rounding mode).
    const double thousandths = std::nearbyint(amount * 1000);
    // No double lies between 99999999999999.999 and 1e14, so the limit is
    // checked on the rounded thousandths: 17 digits at most fit the units.
    if (!(amount >= 0 && thousandths < 1e17))
        return defaultText;

    // One place up, so that position 0 is free for 整.
    auto value = static_cast<qint64>(thousandths) * 10;

    std::array<int, positions> digit; // -1: no digit printed
    digit.fill(-1);
    std::array<bool, positions> unit{};

    int zeros = 0; // zero digits since the last non-zero one
    for (int i = 0; i < positions; ++i) {
        const int d = static_cast<int>(value % 10);
        if (d == 0) {
            ++zeros;
        } else {
            unit[i] = true;
            if (zeros > 0) {
                if (zeros < i % 4)
                    digit[i - 1] = 0;
                else
                    unit[4 * (i / 4)] = true; // keep 元, 万 or 亿 of a group
            }
            zeros = 0;
            digit[i] = d;
        }

        if (value < 10 && i >= 4) {
            if (i == 4 && digit[4] < 0)
                digit[4] = 0;
            unit[4] = true;
            unit[0] = !unit[1] && !unit[2] && !unit[3];
            break;
        }
        if (i % 4 == 3) {
            if ((zeros > 0 && zeros < 4) || (zeros == 4 && i / 4 >= 2 && digit[i - 4] > 0))
                digit[i] = 0;
            zeros = 0;
        }
        value /= 10;
    }

    QString text;
    for (int i = positions - 1; i >= 0; --i) {
        if (digit[i] >= 0)
            text += digitChars[digit[i]];
        if (unit[i])
            text += unitChars[i];
    }
    return text;
}

} // namespace smpos

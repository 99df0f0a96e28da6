#pragma once

#include <QString>

namespace smpos {

// An amount written in Chinese capital figures, as bills print their total
// (20010.5 -> 贰万零壹拾元伍角).
class ChineseMoney
{
public:
    // The capitals of amount to the 厘 (0.001), or defaultText for a negative
    // amount, one above 99999999999999.999, or one that is not a number.
    // Never throws.
    static QString capitals(double amount, const QString &defaultText = {});
};

} // namespace smpos

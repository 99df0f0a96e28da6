#pragma once

#include <QString>

#include <optional>

namespace smpos {

// A label printed by an electronic scale: a flag, the goods' scale code and a
// value (a weight or an amount), then a check digit that is not read.
// With the flag "99", 5 code digits, 3 integer and 2 decimal digits the label
// 9912345012346 names goods code "12345" and the value 12.34.
struct ScaleLabel
{
    struct Format
    {
        QString flag = QStringLiteral("99");
        int codeDigits = 5;
        int integerDigits = 3;
        int decimalDigits = 2;
    };

    QString goodsCode;
    double value = 0;

    // Nothing when the text does not begin with the flag. A value part that
    // is not a number counts as 0.
    static std::optional<ScaleLabel> parse(const QString &text, const Format &format);
};

} // namespace smpos

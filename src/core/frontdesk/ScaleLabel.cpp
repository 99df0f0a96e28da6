/*
 * Splits a scale label into a goods code and a value by fixed widths counted after the flag, as
 * the Format gives them.
 */
#include "core/frontdesk/ScaleLabel.h"

namespace smpos {

std::optional<ScaleLabel> ScaleLabel::parse(const QString &text, const Format &format)
{
    const QString label = text.trimmed();
    // An empty flag turns labels off, since no text is tried as a label then.
    if (format.flag.isEmpty() || !label.startsWith(format.flag))
        return std::nullopt;
    const qsizetype start = format.flag.size();
    ScaleLabel parsed;
    // mid simply returns less on short text, so a short label gives a short or empty code instead
    // of failing.
    parsed.goodsCode = label.mid(start, format.codeDigits);
    bool ok = false;
    const qlonglong whole =
        label.mid(start + format.codeDigits, format.integerDigits).toLongLong(&ok);
    // A whole part that does not parse counts as 0, and decimals that do parse are still added.
    // For example, "9900007" with the default format gives code "00007", an empty whole part and
    // empty decimals, so the value is 0.
    parsed.value = ok ? double(whole) : 0;
    const QString decimals =
        label.mid(start + format.codeDigits + format.integerDigits, format.decimalDigits);
    // Digits only: "0." followed by a sign or blank must not read as a number.
    const bool digits =
        !decimals.isEmpty() && std::all_of(decimals.begin(), decimals.end(),
                                           [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (digits)
        parsed.value += QStringLiteral("0.%1").arg(decimals).toDouble();
    return parsed;
}

} // namespace smpos

#include "core/import/SheetCell.h"

#include <algorithm>
#include <cmath>

namespace smpos {

SheetCell SheetCell::fromText(const QString &text)
{
    return {Kind::Text, text, 0};
}

SheetCell SheetCell::fromNumber(double number)
{
    return {Kind::Number, QString(), number};
}

SheetCell SheetCell::fromDate(const QString &text)
{
    return {Kind::Date, text, 0};
}

SheetCell SheetCell::fromBoolean(bool value)
{
    return {Kind::Boolean, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"),
            value ? 1.0 : 0.0};
}

SheetCell SheetCell::fromError(const QString &text)
{
    return {Kind::Error, text, 0};
}

SheetCell SheetCell::withoutResult()
{
    return {Kind::NoResult, QString(), 0};
}

bool SheetCell::isBlank() const
{
    return kind == Kind::Empty ||
           ((kind == Kind::Text || kind == Kind::Date) && text.trimmed().isEmpty());
}

QString SheetCell::numberText(double number)
{
    // Goods numbers, barcodes and phone numbers typed as numbers read as the
    // digits the user typed.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15)
        return QString::number(static_cast<qint64>(number));
    return QString::number(number, 'g', 15);
}

QString SheetCell::toText() const
{
    switch (kind) {
    case Kind::Empty:
    case Kind::NoResult:
        return QString();
    case Kind::Number:
        return numberText(number);
    case Kind::Text:
    case Kind::Date:
    case Kind::Boolean:
    case Kind::Error:
        break;
    }
    return text;
}

void Sheet::trimTrailingBlankRows()
{
    const auto blank = [](const QList<SheetCell> &row) {
        return std::all_of(row.begin(), row.end(), [](const SheetCell &c) { return c.isBlank(); });
    };
    while (!rows.isEmpty() && blank(rows.last()))
        rows.removeLast();
}

} // namespace smpos

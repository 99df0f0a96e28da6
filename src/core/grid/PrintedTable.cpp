/*
 * Reads positioned page texts back as a table: lines groups texts into rows by vertical overlap,
 * cell turns each text into a typed cell, and table joins every page's rows into a snapshot
 * without columns or footer. A text becomes a number only when its value, formatted with a picture
 * rebuilt from the printed form, gives back exactly the printed text.
 */
#include "core/grid/PrintedTable.h"

#include "core/grid/DisplayFormat.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// Whether a text belongs to the line begun by `first`.
bool sharesLine(const QRectF &first, const QRectF &box)
{
    // A box at top 0, bottom 10 and one at 6 to 20 overlap by 4, less than half the shorter height
    // of 10, so the second starts a new line.
    const double overlap =
        std::min(first.bottom(), box.bottom()) - std::max(first.top(), box.top());
    return overlap > 0 && overlap >= 0.5 * std::min(first.height(), box.height());
}

// Longer runs of digits are goods codes, barcodes and telephone numbers.
constexpr qsizetype LongestAmount = 10;

} // namespace

QList<PrintedTable::Page> PrintedTable::lines(const Page &page)
{
    Page texts = page;
    // The stable sort keeps texts with equal tops in their page order.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const Text &a, const Text &b) { return a.box.top() < b.box.top(); });
    QList<Page> result;
    QRectF first;
    for (const Text &text : std::as_const(texts)) {
        // Each text is compared with the line's first box only, so a chain of overlapping texts
        // cannot pull a line downward.
        if (!result.isEmpty() && sharesLine(first, text.box)) {
            result.last().append(text);
        } else {
            result.append({text});
            first = text.box;
        }
    }
    for (Page &line : result)
        std::stable_sort(line.begin(), line.end(),
                         [](const Text &a, const Text &b) { return a.box.left() < b.box.left(); });
    return result;
}

GridSnapshot::Cell PrintedTable::cell(const QString &text)
{
    using Kind = DisplayFormat::Kind;
    const QString printed = text.trimmed();
    if (printed.isEmpty())
        return {Kind::Empty, text, 0, {}};
    const GridSnapshot::Cell asText{Kind::Text, text, 0, {}};

    // A sign before or after the currency sign, the whole part plain or in
    // groups of thousands, the decimals.
    static const QRegularExpression number(
        u"^(-?)([￥¥]?)(-?)(\\d{1,3}(?:,\\d{3})+|\\d+)(?:\\.(\\d+))?$"_s);
    const QRegularExpressionMatch match = number.match(printed);
    if (!match.hasMatch())
        return asText;
    const bool minusBefore = !match.capturedView(1).isEmpty();
    const bool minusAfter = !match.capturedView(3).isEmpty();
    const QString currency = match.captured(2);
    const QString whole = match.captured(4);
    const QString decimals = match.captured(5);
    const bool grouped = whole.contains(u',');
    // A sign on both sides of the currency sign, as in "-￥-5", is not an amount.
    if (minusBefore && minusAfter)
        return asText;
    // "012" stays text, while "0" and "0.5" pass since their whole part is one digit.
    if (!grouped && whole.size() > 1 && whole.startsWith(u'0'))
        return asText;
    // Eleven ungrouped digits stay text; grouped digits may run longer.
    if (!grouped && whole.size() > LongestAmount)
        return asText;

    QString digits = whole;
    digits.remove(u',');
    if (!decimals.isEmpty())
        digits += u'.' + decimals;
    // "1,234.50" gives digits "1234.50" and the value 1234.5.
    double value = digits.toDouble();
    if (minusBefore || minusAfter)
        value = -value;

    // The picture that prints the value as it was printed, so the workbook
    // shows what the paper does.
    QString places = grouped ? u",0"_s : u"0"_s;
    // "1,234.50" gives the picture ",0.00"; "￥-12.50" gives "￥0.00;￥-0.00", its negative part
    // placing the minus after the currency sign.
    if (!decimals.isEmpty())
        places += u'.' + QString(decimals.size(), u'0');
    QString picture = currency + places;
    if (minusAfter)
        picture += u';' + currency + u'-' + places;
    // Any text that this picture does not print back exactly stays text.
    if (DisplayFormat::number(value, picture) != printed)
        return asText;
    return {decimals.isEmpty() ? Kind::Integer : Kind::Number, printed, value, picture};
}

GridSnapshot PrintedTable::table(const QList<Page> &pages)
{
    GridSnapshot grid;
    for (const Page &page : pages) {
        for (const Page &line : lines(page)) {
            QList<GridSnapshot::Cell> row;
            // A line is kept only if at least one of its texts is not blank.
            bool printed = false;
            for (const Text &text : line) {
                row.append(cell(text.text));
                printed = printed || row.last().kind != DisplayFormat::Kind::Empty;
            }
            if (printed)
                grid.rows.append(row);
        }
    }
    return grid;
}

} // namespace smpos

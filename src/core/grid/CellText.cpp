/*
 * Cuts cell texts to a length without splitting a surrogate pair, and spots texts a spreadsheet
 * would read as a formula.
 */
#include "core/grid/CellText.h"

namespace smpos {

QString CellText::cut(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    qsizetype end = limit;
    // text.at(end) exists because text is longer than limit. With limit 3 and "ab" followed by a
    // two-unit character, the cut would fall between its halves, so the result is "ab".
    if (end > 0 && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
        --end;
    return text.left(end);
}

bool CellText::startsLikeFormula(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    return c == u'=' || c == u'+' || c == u'-' || c == u'@';
}

} // namespace smpos

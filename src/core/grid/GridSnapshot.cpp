/*
 * Splits two-level column titles at their first bar: the text before it is the band, the rest the
 * caption, and a title without a bar has no band.
 */
#include "core/grid/GridSnapshot.h"

namespace smpos {

bool GridSnapshot::hasBands() const
{
    for (const Column &c : columns) {
        if (c.title.contains(u'|'))
            return true;
    }
    return false;
}

QString GridSnapshot::band(int column) const
{
    const QString &title = columns.at(column).title;
    // Only the first bar divides, so "A|B|C" gives band "A" and caption "B|C".
    const qsizetype bar = title.indexOf(u'|');
    return bar < 0 ? QString() : title.left(bar);
}

QString GridSnapshot::caption(int column) const
{
    const QString &title = columns.at(column).title;
    const qsizetype bar = title.indexOf(u'|');
    return bar < 0 ? title : title.mid(bar + 1);
}

} // namespace smpos

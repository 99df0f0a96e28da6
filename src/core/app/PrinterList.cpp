/*
 * Asks CUPS for its destinations, names each as queue or queue/instance in CUPS's order, and frees
 * the list CUPS allocated before returning the copies.
 */
#include "core/app/PrinterList.h"

#include <cups/cups.h>

using namespace Qt::StringLiterals;

namespace smpos {

QStringList PrinterList::names()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests(&dests);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QString name = QString::fromUtf8(dests[i].name);
        if (dests[i].instance)
            name += u'/' + QString::fromUtf8(dests[i].instance);
        names << name;
    }
    cupsFreeDests(count, dests);
    return names;
}

} // namespace smpos

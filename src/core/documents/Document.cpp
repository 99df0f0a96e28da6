#include "core/documents/Document.h"

#include "core/text/Formats.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace smpos {

double Document::total() const
{
    double sum = 0;
    for (const Line &line : lines)
        sum += Formats::amount(line.amount);
    // The sum of amounts to the fen, without the binary dust of adding them.
    return Formats::amount(sum);
}

double Document::openAmount() const
{
    const double due = Formats::amount(total() - discount);
    return Formats::amount(due - std::min(paid, due));
}

Document::Kind Document::stockChangeKind(const QString &inout)
{
    return inout.contains(u"出库"_s) ? Kind::StockOut : Kind::StockIn;
}

} // namespace smpos

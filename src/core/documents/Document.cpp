#include "core/documents/Document.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace smpos {

double Document::total() const
{
    double sum = 0;
    for (const Line &line : lines)
        sum += line.amount;
    return sum;
}

double Document::openAmount() const
{
    const double due = total() - discount;
    return due - std::min(paid, due);
}

Document::Kind Document::stockChangeKind(const QString &inout)
{
    return inout.contains(u"出库"_s) ? Kind::StockOut : Kind::StockIn;
}

} // namespace smpos

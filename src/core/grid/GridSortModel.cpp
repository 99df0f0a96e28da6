/*
 * Sorts a grid's rows by the edit role, the stored value, with locale-aware text comparison, and
 * numbers the vertical header by the position shown.
 */
#include "core/grid/GridSortModel.h"

namespace smpos {

GridSortModel::GridSortModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(Qt::EditRole);
    setSortLocaleAware(true);
}

QList<int> GridSortModel::sourceRows() const
{
    QList<int> rows;
    const int n = rowCount();
    rows.reserve(n);
    // Column 0 is enough for the mapping, since a proxy row maps to one source row whatever the
    // column.
    for (int row = 0; row < n; ++row)
        rows.append(mapToSource(index(row, 0)).row());
    return rows;
}

QVariant GridSortModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The section is the proxy position, so the top row reads 1 after any sort.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

} // namespace smpos

/*
 * Presents a RecordSet as a flat, read-only Qt table model: setRecordSet swaps the whole set
 * inside a model reset so attached views requery everything, and the other overrides read counts,
 * cells and headers straight from the set.
 */
#include "core/grid/RecordSetModel.h"

namespace smpos {

RecordSetModel::RecordSetModel(QObject *parent) : QAbstractTableModel(parent) {}

RecordSetModel::~RecordSetModel() = default;

void RecordSetModel::setRecordSet(RecordSet rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int RecordSetModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent would ask for the children of a cell, and a flat table has none, so only the
    // root reports rows.
    return parent.isValid() ? 0 : m_rows.count();
}

int RecordSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.fields().size());
}

QVariant RecordSetModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Edit role gives the same value as display, though flags never grant editing.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return m_rows.at(index.row(), index.column());
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Without fields there are no columns, so neither orientation gets a header.
    if (role != Qt::DisplayRole || m_rows.fields().isEmpty())
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_rows.fields().size()
                   ? QVariant(m_rows.fields().at(section))
                   : QVariant();
    // Vertical headers number rows from 1: section 0 shows 1.
    return section + 1;
}

} // namespace smpos

/*
 * Keeps the lines as a list of value lists in field order, served both through a named-field
 * interface for window code and through the item-model interface for the grid. Named access finds
 * fields by case-insensitive search and checks rows, raising AppError on a slip. Every change goes
 * through insert, remove or reset notifications or dataChanged, so attached views stay in step.
 */
#include "core/grid/LineTable.h"

#include "core/base/AppError.h"
#include "core/grid/DisplayFormat.h"

using namespace Qt::StringLiterals;

namespace smpos {

LineTable::LineTable(QStringList fields, QObject *parent)
    : QAbstractTableModel(parent), m_fields(std::move(fields))
{
}

// Linear search; if two fields differ only in case, the first one wins.
int LineTable::fieldIndex(const QString &field) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int LineTable::checkedField(const QString &field) const
{
    const int column = fieldIndex(field);
    if (column < 0)
        throw AppError(u"明细表中没有字段“%1”！"_s.arg(field));
    return column;
}

void LineTable::checkRow(int row) const
{
    // The message counts rows from 1, so a bad row 4 is reported as row 5.
    if (row < 0 || row >= count())
        throw AppError(u"明细表中没有第%1行！"_s.arg(row + 1));
}

int LineTable::append(const QVariantMap &values)
{
    // The row is sized to every field, so fields left out stay null; an unknown key throws before
    // anything is inserted, leaving the table unchanged.
    QVariantList row(m_fields.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row[checkedField(it.key())] = it.value();
    // The new line's row is the old count: appending to 3 lines returns 3.
    const int at = count();
    beginInsertRows({}, at, at);
    m_rows.append(row);
    endInsertRows();
    return at;
}

void LineTable::setValue(int row, const QString &field, const QVariant &value)
{
    setValues(row, {{field, value}});
}

void LineTable::setValues(int row, const QVariantMap &values)
{
    checkRow(row);
    // Every name is checked before anything changes, so a slip leaves the
    // line as it was.
    QList<int> columns;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        columns.append(checkedField(it.key()));
    // First and last span the touched columns so that one dataChanged covers them; setting columns
    // 2 and 5 signals 2 to 5. An empty map leaves last at -1 and signals nothing.
    int first = static_cast<int>(m_fields.size());
    int last = -1;
    QVariantList &line = m_rows[row];
    auto it = values.cbegin();
    for (const int column : columns) {
        // The map iterates in the same key order as the checking loop above, so this iterator
        // pairs each value with its column.
        line[column] = (it++).value();
        first = std::min(first, column);
        last = std::max(last, column);
    }
    if (last >= 0)
        emit dataChanged(index(row, first), index(row, last));
}

void LineTable::remove(int row)
{
    checkRow(row);
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void LineTable::clear()
{
    // Skips the reset on an empty table, sparing views a needless refresh.
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

QVariant LineTable::value(int row, const QString &field) const
{
    // The field is checked before the row, so an unknown name is reported even for a bad row.
    const int column = checkedField(field);
    checkRow(row);
    return m_rows.at(row).at(column);
}

QString LineTable::text(int row, const QString &field) const
{
    return value(row, field).toString();
}

double LineTable::number(int row, const QString &field) const
{
    return value(row, field).toDouble();
}

QVariantMap LineTable::record(int row) const
{
    checkRow(row);
    QVariantMap values;
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        values.insert(m_fields.at(i), m_rows.at(row).at(i));
    return values;
}

int LineTable::locate(const QString &field, const QVariant &value) const
{
    const int column = checkedField(field);
    // When both sides count as numeric, an integer 2 and a double 2.0 compare as doubles and
    // match; otherwise their string forms must be equal. Null cells never match.
    const bool numeric = DisplayFormat::isNumeric(value);
    for (int row = 0; row < count(); ++row) {
        const QVariant &cell = m_rows.at(row).at(column);
        if (cell.isNull())
            continue;
        if (numeric && DisplayFormat::isNumeric(cell)) {
            if (cell.toDouble() == value.toDouble())
                return row;
        } else if (cell.toString() == value.toString()) {
            return row;
        }
    }
    return -1;
}

double LineTable::sum(const QString &field) const
{
    const int column = checkedField(field);
    double total = 0;
    for (const QVariantList &row : m_rows) {
        // Only cells that count as numeric add to the total.
        if (DisplayFormat::isNumeric(row.at(column)))
            total += row.at(column).toDouble();
    }
    return total;
}

int LineTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int LineTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_fields.size());
}

QVariant LineTable::data(const QModelIndex &index, int role) const
{
    // Rejects indexes that are out of range or belong to another model.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return m_rows.at(index.row()).at(index.column());
}

bool LineTable::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // Any value is stored as given, without conversion to the field's kind.
    m_rows[index.row()][index.column()] = value;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags LineTable::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

QVariant LineTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Horizontal headers are the field names, which is what a grid binds its columns by; vertical
    // headers count rows from 1.
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_fields.size() ? QVariant(m_fields.at(section))
                                                         : QVariant();
    return section + 1;
}

} // namespace smpos

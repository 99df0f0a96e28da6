/*
 * Shows a source item model as a grid whose columns are picked by GridColumn field names, not by
 * source position. mapColumns matches each field to a source header text, ignoring case, and
 * caches the source column (or -1) in m_sourceColumns. data, flags and setData reach the source
 * through sourceIndex. Row inserts, removals and moves pass through one for one. Layout, column
 * and horizontal header changes of the source become a full reset with a remap. Footer sums are
 * computed lazily into m_sums and dropped on every change, and footerChanged tells views to read
 * them again.
 */
#include "core/grid/GridModel.h"

#include "core/grid/DisplayFormat.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Ticks come as booleans from PostgreSQL and line tables, as 0/1 from SQLite.
bool isTicked(const QVariant &value)
{
    if (value.isNull())
        return false;
    // A string counts as ticked only as "1" or "true" in any case, so "0", "yes" and "" are not
    // ticked. Other types go through QVariant::toBool.
    if (value.typeId() == QMetaType::QString)
        return value.toString() == u"1"_s || value.toString().compare(u"true"_s, Qt::CaseInsensitive) == 0;
    return value.toBool();
}
} // namespace

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel()
{
    // The connections are cut here, while the model's members still exist, because the source may
    // outlive the grid.
    disconnectSource();
}

void GridModel::setColumns(const QList<GridColumn> &columns)
{
    // The swap happens inside a reset so views never read m_columns while its size changes. The
    // map is rebuilt for the new fields and the old sums are dropped before views read again.
    beginResetModel();
    m_columns = columns;
    mapColumns();
    m_sums.reset();
    endResetModel();
    invalidateFooter();
}

int GridModel::columnOf(const QString &field) const
{
    // Field names are compared ignoring case. With duplicate fields the earlier column wins, and
    // -1 means no column has the field.
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void GridModel::setColumnReadOnly(int column, bool readOnly)
{
    // column must be a valid index. A dataChanged over the whole column makes views read flags
    // again, and flags depend on readOnly.
    m_columns[column].readOnly = readOnly;
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void GridModel::disconnectSource()
{
    // Clearing the list after disconnecting stops a later call from disconnecting the same handles
    // twice.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
}

void GridModel::setSourceModel(QAbstractItemModel *source)
{
    // The whole switch happens inside one reset, and the old source's signals are cut before the
    // pointer changes.
    beginResetModel();
    disconnectSource();
    m_source = source;
    if (source) {
        // reset opens a reset and remap closes it. They bracket every source change that can move
        // or rename columns.
        auto reset = [this] { beginResetModel(); };
        // The totals are dropped before the views hear of new rows, so that
        // what they read of the footer then is already the new one.
        auto remap = [this] {
            mapColumns();
            m_sums.reset();
            endResetModel();
            invalidateFooter();
        };
        auto &c = m_connections;
        c << connect(source, &QAbstractItemModel::modelAboutToBeReset, this, reset);
        c << connect(source, &QAbstractItemModel::modelReset, this, remap);
        // Our rows are the source's rows in its order, so row changes pass
        // straight through.
        c << connect(
            source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
        c << connect(source, &QAbstractItemModel::rowsInserted, this, [this] {
            m_sums.reset();
            endInsertRows();
            invalidateFooter();
        });
        c << connect(
            source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first, last); });
        c << connect(source, &QAbstractItemModel::rowsRemoved, this, [this] {
            m_sums.reset();
            endRemoveRows();
            invalidateFooter();
        });
        c << connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this,
                     [this](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                         beginMoveRows({}, first, last, {}, to);
                     });
        c << connect(source, &QAbstractItemModel::rowsMoved, this, [this] { endMoveRows(); });
        // Each changed source row marks the whole grid row changed, because one source column may
        // feed several grid columns or none. With no grid columns there is no valid index to send.
        c << connect(source, &QAbstractItemModel::dataChanged, this,
                     [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                         m_sums.reset();
                         if (!m_columns.isEmpty())
                             emit dataChanged(index(topLeft.row(), 0),
                                              index(bottomRight.row(), columnCount() - 1));
                         invalidateFooter();
                     });
        // A change of the source's shape or order is told as a reset: the
        // grid has no persistent indexes worth carrying across it.
        c << connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, reset);
        c << connect(source, &QAbstractItemModel::layoutChanged, this, remap);
        c << connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this, reset);
        c << connect(source, &QAbstractItemModel::columnsInserted, this, remap);
        c << connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this, reset);
        c << connect(source, &QAbstractItemModel::columnsRemoved, this, remap);
        c << connect(source, &QAbstractItemModel::columnsAboutToBeMoved, this, reset);
        c << connect(source, &QAbstractItemModel::columnsMoved, this, remap);
        c << connect(source, &QAbstractItemModel::headerDataChanged, this,
                     [this, reset, remap](Qt::Orientation orientation) {
                         // Fields are mapped through the source's horizontal header texts, so a
                         // header change means a remap; vertical headers do not matter.
                         if (orientation != Qt::Horizontal)
                             return;
                         reset();
                         remap();
                     });
        // The sender is going away, so its stored connections are forgotten rather than
        // disconnected.
        c << connect(source, &QObject::destroyed, this, [this, reset, remap] {
            reset();
            m_connections.clear();
            remap();
        });
    }
    // The map is rebuilt even when source is null, and then every column maps to -1 and the grid
    // has no rows.
    mapColumns();
    endResetModel();
    invalidateFooter();
}

int GridModel::sourceColumnOf(const QString &field) const
{
    // An empty field never matches, so such a column stays empty. The first header whose text
    // matches, ignoring case, wins.
    if (!m_source || field.isEmpty())
        return -1;
    const int n = m_source->columnCount();
    for (int i = 0; i < n; ++i) {
        const QString name = m_source->headerData(i, Qt::Horizontal).toString();
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void GridModel::mapColumns()
{
    // The map has one entry per grid column in grid order, with -1 for each field the source
    // lacks.
    m_sourceColumns.clear();
    for (const GridColumn &c : std::as_const(m_columns))
        m_sourceColumns.append(sourceColumnOf(c.field));
}

void GridModel::invalidateFooter()
{
    // The sums are recomputed on the next footerCell call for a Sum column, not here.
    m_sums.reset();
    emit footerChanged();
}

QModelIndex GridModel::sourceIndex(int row, int column) const
{
    // The result is invalid with no source, a column out of range or an unmapped field. data() on
    // it then gives a null QVariant, which shows as an empty cell.
    if (!m_source || column < 0 || column >= m_sourceColumns.size())
        return {};
    const int sourceColumn = m_sourceColumns.at(column);
    return sourceColumn < 0 ? QModelIndex() : m_source->index(row, sourceColumn);
}

QVariant GridModel::sourceValue(int row, const QString &field) const
{
    // Reads any source column by name, even one no grid column shows. Rows outside the grid give
    // null.
    const int column = sourceColumnOf(field);
    if (column < 0 || row < 0 || row >= rowCount())
        return {};
    return m_source->index(row, column).data(Qt::EditRole);
}

bool GridModel::hasFooter() const
{
    for (const GridColumn &c : m_columns) {
        if (c.footer.kind != GridColumn::Footer::Kind::None)
            return true;
    }
    return false;
}

GridSnapshot::Cell GridModel::footerCell(int column) const
{
    using Kind = DisplayFormat::Kind;
    const GridColumn &c = m_columns.at(column);
    switch (c.footer.kind) {
    case GridColumn::Footer::Kind::None:
        break;
    case GridColumn::Footer::Kind::Text:
        // A Text footer with an empty text falls through to the empty cell.
        if (!c.footer.text.isEmpty())
            return {Kind::Text, c.footer.text, 0, {}};
        break;
    case GridColumn::Footer::Kind::Count: {
        // The row count goes through the count format: 12 rows in "0条记录" read "12条记录". The number
        // and the format are kept for exporters.
        const int rows = rowCount();
        return {Kind::Integer, DisplayFormat::number(rows, c.footer.text), double(rows),
                c.footer.text};
    }
    case GridColumn::Footer::Kind::Sum: {
        if (!m_sums) {
            // All sums in one pass over the rows; kept until the source changes.
            QList<double> sums(m_columns.size(), 0.0);
            const int rows = rowCount();
            for (int col = 0; col < m_columns.size(); ++col) {
                // Only Sum columns are added up; the others keep 0. Values that are not of a
                // numeric type, such as nulls or digit strings, are skipped.
                if (m_columns.at(col).footer.kind != GridColumn::Footer::Kind::Sum)
                    continue;
                for (int row = 0; row < rows; ++row) {
                    const QVariant v = sourceIndex(row, col).data(Qt::EditRole);
                    if (DisplayFormat::isNumeric(v))
                        sums[col] += v.toDouble();
                }
            }
            m_sums = sums;
        }
        const double sum = m_sums->at(column);
        // The sum is shown in the column's own format, not the footer's text.
        return {Kind::Number, DisplayFormat::number(sum, c.format), sum, c.format};
    }
    }
    return {};
}

GridSnapshot GridModel::snapshot(const QList<int> &columns, const QList<int> &rows) const
{
    // Each entry in columns must be a valid grid column index. rows are passed to the source as
    // given, in the order wanted.
    GridSnapshot s;
    for (const int c : columns) {
        const GridColumn &col = m_columns.at(c);
        s.columns.append({col.title, col.width});
    }
    s.rows.reserve(rows.size());
    for (const int r : rows) {
        QList<GridSnapshot::Cell> cells;
        cells.reserve(columns.size());
        for (const int c : columns) {
            const QVariant v = sourceIndex(r, c).data(Qt::EditRole);
            GridSnapshot::Cell cell;
            // Check-box columns store only "√" or nothing, with no number, so exports never write
            // them as 0 or 1.
            if (m_columns.at(c).checkBox) {
                // Exported and printed as the tick a reader sees.
                cell.text = isTicked(v) ? u"√"_s : QString();
                cell.kind = cell.text.isEmpty() ? DisplayFormat::Kind::Empty
                                                : DisplayFormat::Kind::Text;
                cells.append(cell);
                continue;
            }
            cell.kind = DisplayFormat::kind(v);
            cell.text = DisplayFormat::text(v, m_columns.at(c).format);
            // Only values of a numeric type carry a number and a format, so exporters can write a
            // real number. Text, dates and nulls keep the defaults.
            if (DisplayFormat::isNumeric(v)) {
                cell.number = v.toDouble();
                cell.format = m_columns.at(c).format;
            }
            cells.append(cell);
        }
        s.rows.append(cells);
    }
    if (hasFooter()) {
        // The footer has one cell per exported column, taken only when some grid column has a
        // footer.
        for (const int c : columns)
            s.footer.append(footerCell(c));
    }
    return s;
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent has no rows, and without a source the grid is empty.
    return parent.isValid() || !m_source ? 0 : m_source->rowCount();
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QVariant value = sourceIndex(index.row(), index.column()).data(Qt::EditRole);
    // Check-box columns give no DisplayRole, so a view paints only the check box. EditRole still
    // returns the raw value.
    if (m_columns.at(index.column()).checkBox) {
        switch (role) {
        case Qt::CheckStateRole:
            return isTicked(value) ? Qt::Checked : Qt::Unchecked;
        case Qt::EditRole:
            return value;
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        default:
            return {};
        }
    }
    switch (role) {
    case Qt::DisplayRole:
        return DisplayFormat::text(value, m_columns.at(index.column()).format);
    case Qt::EditRole:
        return value;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignVCenter |
                   (DisplayFormat::isNumeric(value) ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // A tick goes to the source as a bool in EditRole. flags grants checkability only when
    // sourceIndex is valid, so m_source is set whenever this line writes.
    if (role == Qt::CheckStateRole && (flags(index) & Qt::ItemIsUserCheckable))
        return m_source->setData(sourceIndex(index.row(), index.column()),
                                 value.toInt() == Qt::Checked, Qt::EditRole);
    // Any other role, or a cell that flags does not mark editable, is refused without touching the
    // source.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    return m_source->setData(sourceIndex(index.row(), index.column()), value, Qt::EditRole);
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const QModelIndex source = sourceIndex(index.row(), index.column());
    // A cell becomes editable only when the column is not read-only, the field maps to a source
    // column and the source cell is editable. Check-box columns become user-checkable instead, so
    // a click ticks them.
    if (!m_columns.at(index.column()).readOnly && source.isValid() &&
        (source.flags() & Qt::ItemIsEditable))
        f |= m_columns.at(index.column()).checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows are numbered from 1 in the vertical header.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= m_columns.size())
        return {};
    const GridColumn &c = m_columns.at(section);
    switch (role) {
    case Qt::DisplayRole:
        return c.caption();
    case FieldRole:
        return c.field;
    case BandRole:
        return c.band();
    case TitleRole:
        return c.title;
    case Qt::InitialSortOrderRole:
        // The first click on a title sorts upwards, whatever the style says.
        return int(Qt::AscendingOrder);
    default:
        return {};
    }
}

} // namespace smpos

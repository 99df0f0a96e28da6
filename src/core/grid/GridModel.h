#pragma once

#include "core/grid/GridColumn.h"
#include "core/grid/GridSnapshot.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <optional>

namespace smpos {

// The columns of a data grid laid over a source model: a query's rows
// (RecordSetModel) or a bill's line table. Each grid column shows the source
// column whose header names its field (without regard to case); a field the
// source lacks shows empty, so a grid without a result keeps its titles.
//
// Display texts follow each column's format; the edit role gives the stored
// value, which is what sorting compares. The footer row is computed over all
// source rows and kept until the source changes.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role
    {
        FieldRole = Qt::UserRole + 1, // header: the column's field
        BandRole,                     // header: the band of a two-level title
        TitleRole                     // header: the title as written, "band|title"
    };

    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    const GridColumn &column(int column) const { return m_columns.at(column); }
    // -1 when no column shows the field.
    int columnOf(const QString &field) const;
    void setColumnReadOnly(int column, bool readOnly);

    // The model whose rows are shown; not owned. nullptr shows no rows.
    void setSourceModel(QAbstractItemModel *source);
    QAbstractItemModel *sourceModel() const { return m_source; }

    // Any field of a source row, shown in a column or not; null when the
    // source has no such field.
    QVariant sourceValue(int row, const QString &field) const;

    // The grid has a footer row when any column asks for a footer cell.
    bool hasFooter() const;
    GridSnapshot::Cell footerCell(int column) const;

    // The grid as it stands: `columns` are this model's columns in the order
    // shown, `rows` its rows in the order shown.
    GridSnapshot snapshot(const QList<int> &columns, const QList<int> &rows) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // The footer's values may have changed.
    void footerChanged();

private:
    QModelIndex sourceIndex(int row, int column) const;
    int sourceColumnOf(const QString &field) const;
    void mapColumns();
    void invalidateFooter();
    void disconnectSource();

    QList<GridColumn> m_columns;
    QList<int> m_sourceColumns; // per grid column, -1 when unmapped
    QPointer<QAbstractItemModel> m_source;
    QList<QMetaObject::Connection> m_connections;
    mutable std::optional<QList<double>> m_sums;
};

} // namespace smpos

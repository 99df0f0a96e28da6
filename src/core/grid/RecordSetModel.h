#pragma once

#include "core/data/RecordSet.h"

#include <QAbstractTableModel>

namespace smpos {

// A query result as a read-only table model: one column per field, headed by
// the field's name. The empty set the query helper gives for a query that
// found nothing has no fields either: a model without rows or columns.
class RecordSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RecordSetModel(QObject *parent = nullptr);
    ~RecordSetModel() override;

    void setRecordSet(RecordSet rows);
    const RecordSet &recordSet() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    RecordSet m_rows;
};

} // namespace smpos

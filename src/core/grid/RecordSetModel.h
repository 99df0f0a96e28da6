#pragma once

#include "core/data/RecordSet.h"

#include <QAbstractTableModel>

namespace smpos {

// A query result as a read-only table model: one column per field, headed by
// the field's name. No result set (the query helper's answer to a query that
// found nothing) is a model without rows or columns.
class RecordSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RecordSetModel(QObject *parent = nullptr);
    ~RecordSetModel() override;

    void setRecordSet(RecordSetPtr rows);
    // nullptr when the last query found nothing.
    const RecordSet *recordSet() const { return m_rows.get(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    RecordSetPtr m_rows;
};

} // namespace smpos

#pragma once

#include <QList>
#include <QSortFilterProxyModel>

namespace smpos {

// The order a grid shows its rows in: the source order until a title is
// clicked, then sorted by the stored values of that column (numbers as
// numbers), all within the rows already fetched. Row numbers follow the rows
// as shown, 1 at the top.
class GridSortModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit GridSortModel(QObject *parent = nullptr);

    // The source rows in the order shown.
    QList<int> sourceRows() const;

    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
};

} // namespace smpos

#pragma once

#include "core/data/RecordSet.h"

#include <QList>
#include <QWidget>

class QLineEdit;

namespace smpos {

class DataGrid;

// A row of filter boxes over a data grid, one above each shown column and
// following the columns as they are resized, moved or scrolled. The grid
// shows the rows whose shown text holds every filled box's text (case aside);
// its footer counts and sums those. The row starts hidden; hiding it drops
// its filter, so no rows stay left out unseen.
//
//   auto *filter = new GridFilterRow(grid, box);
//   layout->addWidget(filter);
//   layout->addWidget(grid);
//   filter->setRecordSet(db.query(...)); // instead of grid->setRecordSet()
class GridFilterRow : public QWidget
{
    Q_OBJECT

public:
    explicit GridFilterRow(DataGrid *grid, QWidget *parent = nullptr);
    ~GridFilterRow() override;

    // The rows to filter, handed to the grid through the boxes' filter.
    void setRecordSet(RecordSet rows);

    // The box over a grid column (by its place in the grid's columns).
    QLineEdit *edit(int column) const;

    // Shows the row, or hides it and shows every row again.
    void toggle();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void place();
    void apply();

    DataGrid *m_grid;
    QList<QLineEdit *> m_edits;
    RecordSet m_all;
};

} // namespace smpos

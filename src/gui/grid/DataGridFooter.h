#pragma once

#include <QWidget>

class QTableView;

namespace smpos {

class GridModel;

// The footer row under a data grid: one yellow, bold cell under each shown
// column, following the columns as they are resized, moved, hidden or
// scrolled.
class DataGridFooter : public QWidget
{
    Q_OBJECT

public:
    DataGridFooter(QTableView *view, GridModel *model, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The cell's rectangle in this widget; empty for a hidden column.
    QRect cellRect(int column) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int left() const;

    QTableView *m_view;
    GridModel *m_model;
};

} // namespace smpos

#pragma once

#include "gui/base/BaseForm.h"

namespace smpos {

class DataGrid;
class StocktakingLines;

// "库存全面盘点": every goods item, stopped ones too, with its book stock;
// the counted quantities start at the book and are typed over in the grid.
// Saving writes only the goods whose count differs, then the window closes.
class FullStocktakingWindow : public BaseForm
{
    Q_OBJECT

public:
    explicit FullStocktakingWindow(QWidget *parent = nullptr);

    StocktakingLines &lines() { return *m_lines; }
    DataGrid *grid() const { return m_grid; }

    void save();
    void exportData();
    void print();

private:
    StocktakingLines *m_lines;
    DataGrid *m_grid; // DBGridEh1
};

} // namespace smpos

#pragma once

#include "core/grid/GridColumn.h"
#include "gui/base/BaseForm.h"

#include <QList>

class QLineEdit;
class QPushButton;

namespace smpos {

class DataGrid;
class MoneyEdit;
class NumberEdit;
class PrintTemplate;
class StocktakingLines;

// "库存盘点": goods counted one by one. Each entered goods item shows its
// book stock, the counted quantity gives the difference and its value at
// the cost price; the lines are saved as one stocktaking document. "全面盘点"
// opens the full count of every goods item.
class StocktakingWindow : public BaseForm
{
    Q_OBJECT

public:
    explicit StocktakingWindow(QWidget *parent = nullptr);

    StocktakingLines &lines() { return *m_lines; }

    // Enter in the code box: the goods whose number, name, short code or
    // barcode holds the text, or the goods selection when not exactly one.
    void enterGoods();
    void chooseGoods();
    void addLine();
    void deleteLine();
    void save();
    void exportData();
    void print();
    void openFullCount();

    // What both count windows share: the grid's columns (the full count
    // footing its first column with the number of goods), the print of the
    // lines and the export's file name.
    static QList<GridColumn> gridColumns(bool fullCount);
    static PrintTemplate report(const StocktakingLines &lines);
    static void exportGrid(DataGrid &grid, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showGoods(const QString &goodsId, const QString &name, const QString &unit, double price,
                   double book);
    void recount();
    void clearPanel();

    StocktakingLines *m_lines;
    QLineEdit *m_code;          // Edit2
    QLineEdit *m_name;          // ButtonEdit1
    NumberEdit *m_book;         // VelNumEdit3
    QLineEdit *m_unit;          // Edit3
    MoneyEdit *m_price;         // ATCurrencyEdit4
    NumberEdit *m_counted;      // VelNumEdit1
    NumberEdit *m_difference;   // VelNumEdit2
    MoneyEdit *m_amount;        // ATCurrencyEdit1
    DataGrid *m_grid;           // DBGridEh1
};

} // namespace smpos

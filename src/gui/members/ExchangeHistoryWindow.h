#pragma once

#include "core/members/ExchangeHistory.h"
#include "gui/base/BaseForm.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace smpos {

class DataGrid;
class DatePresetBar;
class GridPrinter;

// "商品兑换查询": the gift exchanges of a period, all of them or those of the
// members or gifts the text finds, with their footers; exported or printed as
// the grid stands.
class ExchangeHistoryWindow : public BaseForm
{
    Q_OBJECT

public:
    explicit ExchangeHistoryWindow(QWidget *parent = nullptr);
    ~ExchangeHistoryWindow() override;

    DatePresetBar *dateBar() const { return m_dates; }
    DataGrid *grid() const { return m_grid; }

    // "汇总": the period's exchanges in the chosen mode with the trimmed text.
    void query();
    // "导出数据".
    void exportGrid();
    // "打印单据": the grid under its header lines, in the preview.
    void print();
    // The grid print as "打印单据" shows it.
    GridPrinter printer() const;

private:
    DatePresetBar *m_dates;
    QButtonGroup *m_modes;  // ids follow ExchangeHistory::Mode
    QLineEdit *m_text;      // Edit1
    QPushButton *m_queryButton;
    DataGrid *m_grid;
};

} // namespace smpos

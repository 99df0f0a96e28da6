#pragma once

#include "core/members/ExchangeHistory.h"
#include "gui/reporting/ReportWindow.h"

class QButtonGroup;
class QLineEdit;

namespace smpos {

class GridPrinter;

// "商品兑换查询": the gift exchanges of a period, all of them or those of the
// members or gifts the text finds, with their footers; exported or printed as
// the grid stands.
class ExchangeHistoryWindow : public ReportWindow
{
    Q_OBJECT

public:
    explicit ExchangeHistoryWindow(QWidget *parent = nullptr);
    ~ExchangeHistoryWindow() override;

    // "汇总": the period's exchanges in the chosen mode with the trimmed text.
    void query();
    void runQuery() override;
    // "打印单据": the grid under its header lines, in the preview.
    void printGrid() override;
    // The grid print as "打印单据" shows it.
    GridPrinter printer() const;

private:
    QButtonGroup *m_modes; // ids follow ExchangeHistory::Mode
    QLineEdit *m_text;     // Edit1
};

} // namespace smpos

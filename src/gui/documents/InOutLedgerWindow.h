#pragma once

#include "gui/reporting/ReportWindow.h"

namespace smpos {

// "收支流水帐": the other income and expense entries of a period, one row
// each with the day of its date. It has nothing to print.
class InOutLedgerWindow : public ReportWindow
{
    Q_OBJECT

public:
    explicit InOutLedgerWindow(QWidget *parent = nullptr);

    void runQuery() override;
    void printGrid() override {}
};

} // namespace smpos

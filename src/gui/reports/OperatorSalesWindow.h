#pragma once

#include "gui/reports/DescribedReportWindow.h"

class QGroupBox;

namespace smpos {

// "营业员销售报表": every operator with his takings, and under it the
// takings of the operator under the cursor per day and payment mode, his
// customers' unpaid rest ("客户欠款", on its own colour) and his stored-value
// movements. Export and print take the detail.
class OperatorSalesWindow : public DescribedReportWindow
{
    Q_OBJECT

public:
    explicit OperatorSalesWindow(QWidget *parent = nullptr);

    DataGrid *detailGrid() const { return m_details; }
    QGroupBox *detailBox() const { return m_detailBox; }

    void runQuery() override;
    void exportGrid() override;
    void printGrid() override;
    // The print of the detail through the window's own layout.
    PrintTemplate detailPrintout() const;

private:
    void showDetail();

    QGroupBox *m_detailBox;
    DataGrid *m_details;
    bool m_querying = false;
};

} // namespace smpos

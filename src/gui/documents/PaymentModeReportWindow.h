#pragma once

#include "gui/reporting/ReportWindow.h"

class QGroupBox;

namespace smpos {

class GridFilterRow;

// "付款分类报表": money per payment mode in a period, and under it the
// payments of the mode under the cursor. F12 shows or hides the filter row
// over the payments.
class PaymentModeReportWindow : public ReportWindow
{
    Q_OBJECT

public:
    explicit PaymentModeReportWindow(QWidget *parent = nullptr);

    DataGrid *detailGrid() const { return m_details; }
    QGroupBox *detailBox() const { return m_detailBox; }
    GridFilterRow *detailFilter() const { return m_filter; }

    void runQuery() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showPayments();

    QGroupBox *m_detailBox;
    DataGrid *m_details;
    GridFilterRow *m_filter;
    bool m_querying = false;
};

} // namespace smpos

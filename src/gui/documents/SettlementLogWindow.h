#pragma once

#include "core/documents/Debts.h"
#include "gui/reporting/ReportWindow.h"

class QLineEdit;

namespace smpos {

// "查看所有冲减记录": the settlements of receivables or payables in a period,
// searched by document number, party id or name when "汇总" runs.
class SettlementLogWindow : public ReportWindow
{
    Q_OBJECT

public:
    using Side = Debts::Side;

    explicit SettlementLogWindow(Side side, QWidget *parent = nullptr);

    Side side() const { return m_side; }
    QLineEdit *searchEdit() const { return m_search; }

    void runQuery() override;
    // Only a list with rows is written.
    void exportGrid() override;

private:
    Side m_side;
    QLineEdit *m_search;
};

} // namespace smpos

#pragma once

#include "gui/reporting/ReportWindow.h"

class QComboBox;

namespace smpos {

// "系统日志": the log rows of a period and an operator, newest first;
// exported as the grid stands, or all emptied after a question, leaving the
// row that records it. Whoever may open it may use every button.
class SysLogWindow : public ReportWindow
{
    Q_OBJECT

public:
    explicit SysLogWindow(QWidget *parent = nullptr);

    QComboBox *operatorBox() const { return m_operators; }

    // "查询" and "清空日志"; "导出数据" is the report window's.
    void query();
    void runQuery() override;
    void clearLog();

private:
    QComboBox *m_operators; // ComboBox4: the operator's id as item data, "" for 全部
};

} // namespace smpos

#pragma once

#include "gui/base/BaseForm.h"

class QComboBox;

namespace smpos {

class DataGrid;
class DatePresetBar;

// "系统日志": the log rows of a period and an operator, newest first;
// exported as the grid stands, or all emptied after a question, leaving the
// row that records it. Whoever may open it may use every button.
class SysLogWindow : public BaseForm
{
    Q_OBJECT

public:
    explicit SysLogWindow(QWidget *parent = nullptr);

    DatePresetBar *dateBar() const { return m_dates; }
    QComboBox *operatorBox() const { return m_operators; }
    DataGrid *grid() const { return m_grid; }

    // "查询", "导出数据", "清空日志".
    void query();
    void exportGrid();
    void clearLog();

private:
    DatePresetBar *m_dates;
    QComboBox *m_operators; // ComboBox4: the operator's id as item data, "" for 全部
    DataGrid *m_grid;
};

} // namespace smpos

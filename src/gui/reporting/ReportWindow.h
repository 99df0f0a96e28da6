#pragma once

#include "gui/base/BaseForm.h"
#include "gui/controls/ToolRow.h"

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace smpos {

class DataGrid;
class DatePresetBar;

// The layout every report window shares: the toolbar "导出数据" (right 219),
// "打印单据" (right 220) and "返回系统", the period with its presets and
// "汇总", and the grid `DBGridEh1` below. A window adds its own filters and
// buttons, names its columns and runs its query in runQuery(); its
// constructor runs it once, as the window opens on today.
class ReportWindow : public BaseForm
{
    Q_OBJECT

public:
    explicit ReportWindow(QWidget *parent = nullptr);

    DatePresetBar *dateBar() const { return m_dates; }
    DataGrid *grid() const { return m_grid; }
    QToolButton *exportButton() const { return m_export; }
    QToolButton *printButton() const { return m_print; }
    QPushButton *runButton() const { return m_run; }
    // The period row `GroupBox1`: "日期：", the presets and pickers, "汇总"
    // and the window's filters.
    QGroupBox *periodBox() const { return m_period; }
    // A report without a period hides "日期：" with its presets and pickers;
    // "汇总" and the filters stay.
    void setPeriodVisible(bool visible);

    // "汇总".
    virtual void runQuery() = 0;
    // "导出数据": the grid export of the main grid.
    virtual void exportGrid();
    // "打印单据": the grid printed as it stands under its page header. A
    // window without a print leaves the button without an action.
    virtual void printGrid();

protected:
    // The toolbar: a window's own tools come after the common ones, "返回系统"
    // staying last.
    ToolRow &tools() { return m_tools; }
    // Room for the window's filters, right of "汇总".
    QHBoxLayout *filterRow() const { return m_filters; }
    // A second row of filters under the period, made on first use.
    QHBoxLayout *secondFilterRow();
    // The window's body: the main grid, and whatever a window adds under it.
    QVBoxLayout *body() const { return m_body; }
    // The page header's lines of a grid print.
    void setPrintHeader(const QStringList &lines) { m_printHeader = lines; }
    // Rights apply once the window's own buttons exist.
    void applyRights();
    // The rights, then the first run; a query that fails is shown and the
    // window opens with an empty grid.
    void startUp();

private:
    QHBoxLayout *m_toolbar;
    ToolRow m_tools;
    QHBoxLayout *m_filters;
    QHBoxLayout *m_secondFilters = nullptr;
    QVBoxLayout *m_body;
    DatePresetBar *m_dates;
    QGroupBox *m_period;
    QLabel *m_periodLabel;
    QPushButton *m_run;
    DataGrid *m_grid;
    QToolButton *m_export;
    QToolButton *m_print;
    QStringList m_printHeader;
};

} // namespace smpos

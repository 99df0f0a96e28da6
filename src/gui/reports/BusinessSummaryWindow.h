#pragma once

#include "core/reports/ReportDescription.h"
#include "gui/reporting/ReportWindow.h"

#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QTabWidget;

namespace smpos {

class BusinessChart;
class PrintTemplate;

// "营业统计分析": the page "日营业统计" with one row per day of its period,
// and "月营业统计" with one row per month, each with its own period, "汇总"
// and grid, and beside each grid the chart of its rows. Export and print
// take the page shown; switching pages runs nothing.
class BusinessSummaryWindow : public ReportWindow
{
    Q_OBJECT

public:
    explicit BusinessSummaryWindow(QWidget *parent = nullptr);

    QTabWidget *pages() const { return m_pages; }
    DataGrid *monthGrid() const { return m_monthGrid; }
    QComboBox *monthPresetBox() const { return m_monthPreset; }
    QDateEdit *monthStartEdit() const { return m_monthStart; }
    QDateEdit *monthEndEdit() const { return m_monthEnd; }
    // The charts beside the day and the month grid.
    BusinessChart *dayChart() const { return m_dayChart; }
    BusinessChart *monthChart() const { return m_monthChart; }
    QPushButton *monthRunButton() const { return m_monthRun; }
    // The day the presets count from: today unless set (for tests).
    void setToday(const QDate &day);

    // "汇总" of the day page.
    void runQuery() override;
    // "汇总" of the month page.
    void runMonths();
    void exportGrid() override;
    void printGrid() override;
    // What "打印单据" prints for the page shown; nullopt when its grid is empty.
    std::optional<PrintTemplate> printout() const;

private:
    bool monthPage() const;
    DataGrid *shownGrid() const;
    void applyMonthPreset(int index);

    ReportDescription m_days;
    ReportDescription m_months;
    QTabWidget *m_pages;
    QGroupBox *m_monthFilters;
    QComboBox *m_monthPreset;
    QDateEdit *m_monthStart;
    QDateEdit *m_monthEnd;
    QPushButton *m_monthRun;
    DataGrid *m_monthGrid;
    BusinessChart *m_dayChart;
    BusinessChart *m_monthChart;
    QDate m_today;
};

} // namespace smpos

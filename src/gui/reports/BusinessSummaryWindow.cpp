/*
 * Shows the business summary as two tabs: days and months. Each tab has a grid above a chart drawn
 * from that grid's rows. The day tab takes over the base window's period box and main grid and
 * runs through runQuery(). The month tab has its own preset combo, date pickers and "汇总", which
 * runs runMonths(). The two report descriptions, m_days and m_months, supply columns, queries and
 * print data. Export and print act on whichever tab is current. setToday() fixes the date both
 * tabs' presets are counted from.
 */
#include "gui/reports/BusinessSummaryWindow.h"

#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/grid/DatePresets.h"
#include "core/reports/BusinessSummary.h"
#include "gui/base/Prompt.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DatePresetBar.h"
#include "gui/grid/GridExportCommand.h"
#include "gui/reports/BusinessChart.h"
#include "gui/templates/PrintTemplate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// The pickers accept any date from the year 1900 to 9999; the presets or the user set the actual
// range.
QDateEdit *picker(const QString &name, QWidget *parent)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(u"yyyy-MM-dd"_s);
    edit->setCalendarPopup(true);
    edit->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    return edit;
}

// The grid over its chart, the grid taking the larger part: thirteen columns
// of totals need the whole width of the window.
QSplitter *overChart(QWidget *grid, QWidget *chart, QWidget *page)
{
    auto *splitter = new QSplitter(Qt::Vertical, page);
    splitter->addWidget(grid);
    splitter->addWidget(chart);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    // Tall enough for its scale and dates to read.
    chart->setMinimumHeight(220);
    splitter->setChildrenCollapsible(false);
    return splitter;
}

} // namespace

// Both report descriptions are built first, because the constructor body takes the window's name,
// caption and grid columns from them.
BusinessSummaryWindow::BusinessSummaryWindow(QWidget *parent)
    : ReportWindow(parent), m_days(BusinessSummary::describe(BusinessSummary::Period::Day)),
      m_months(BusinessSummary::describe(BusinessSummary::Period::Month)),
      m_pages(new QTabWidget(this)), m_monthFilters(new QGroupBox(this)),
      m_monthPreset(new QComboBox(m_monthFilters)),
      m_monthStart(picker(u"DateTimePicker3"_s, m_monthFilters)),
      m_monthEnd(picker(u"DateTimePicker4"_s, m_monthFilters)),
      m_monthRun(new QPushButton(u"汇总"_s, m_monthFilters)), m_monthGrid(new DataGrid(this)),
      m_dayChart(new BusinessChart(BusinessSummary::Period::Day, this)),
      m_monthChart(new BusinessChart(BusinessSummary::Period::Month, this))
{
    setObjectName(m_days.objectName);
    setWindowTitle(m_days.caption);
    resize(1000, 700);
    m_pages->setObjectName(u"PageControl1"_s);

    // The day page takes the common period and grid.
    auto *dayPage = new QWidget(m_pages);
    dayPage->setObjectName(u"TabSheet1"_s);
    auto *dayLayout = new QVBoxLayout(dayPage);
    // The period box moves out of the base window's own layout into the day tab, so the common
    // presets and "汇总" serve the day summary only.
    layout()->removeWidget(periodBox());
    dayLayout->addWidget(periodBox());
    // The main grid leaves the body and moves into the day tab's splitter; the tab widget takes
    // its place in the body below.
    body()->removeWidget(grid());
    m_dayChart->setObjectName(u"DayChart"_s);
    dayLayout->addWidget(overChart(grid(), m_dayChart, dayPage), 1);
    grid()->setColumns(m_days.columns);

    auto *monthPage = new QWidget(m_pages);
    monthPage->setObjectName(u"TabSheet2"_s);
    auto *monthLayout = new QVBoxLayout(monthPage);
    m_monthFilters->setObjectName(u"GroupBox2"_s);
    // Reparented so the month filters live on the month tab rather than directly on the window.
    m_monthFilters->setParent(monthPage);
    auto *row = new QHBoxLayout(m_monthFilters);
    row->addWidget(new QLabel(u"日期："_s, m_monthFilters));
    m_monthPreset->setObjectName(u"ComboBox3"_s);
    m_monthPreset->addItems(BusinessSummary::monthPresets());
    row->addWidget(m_monthPreset);
    row->addWidget(new QLabel(u"自"_s, m_monthFilters));
    row->addWidget(m_monthStart);
    row->addWidget(new QLabel(u"至"_s, m_monthFilters));
    row->addWidget(m_monthEnd);
    m_monthRun->setObjectName(u"BitBtn2"_s);
    row->addWidget(m_monthRun);
    row->addStretch(1);
    monthLayout->addWidget(m_monthFilters);
    m_monthGrid->setParent(monthPage);
    m_monthGrid->setObjectName(u"DBGridEh2"_s);
    m_monthGrid->setFitToWidth(true);
    m_monthGrid->setColumns(m_months.columns);
    m_monthChart->setObjectName(u"MonthChart"_s);
    monthLayout->addWidget(overChart(m_monthGrid, m_monthChart, monthPage), 1);

    m_pages->addTab(dayPage, u"日营业统计"_s);
    m_pages->addTab(monthPage, u"月营业统计"_s);
    // The tab widget fills the body where the main grid used to be.
    body()->addWidget(m_pages, 1);

    connect(m_monthPreset, &QComboBox::currentIndexChanged, this,
            &BusinessSummaryWindow::applyMonthPreset);
    connect(m_monthRun, &QPushButton::clicked, this,
            [this] { Prompt::guard(this, [this] { runMonths(); }); });
    // Fills the month pickers from the first preset before the window is shown.
    applyMonthPreset(0);
    // Rights are applied only now, after the month tab's own buttons exist.
    applyRights();
}

void BusinessSummaryWindow::setToday(const QDate &day)
{
    m_today = day;
    dateBar()->setToday(day);
    dateBar()->reset();
    // If the combo is already at 0, no signal fires, so the preset is applied again explicitly.
    m_monthPreset->setCurrentIndex(0);
    applyMonthPreset(0);
}

void BusinessSummaryWindow::applyMonthPreset(int index)
{
    // A combo with no current item reports -1, and nothing is changed then.
    if (index < 0)
        return;
    // The month page's list starts at "当月", one after the day page's.
    const DateRange range = DatePresets::range(DatePreset(index + 1),
                                               m_today.isValid() ? m_today : QDate::currentDate());
    m_monthStart->setDate(range.start);
    m_monthEnd->setDate(range.end);
    // Some presets fix their range and disable the pickers; others leave the pickers for the user.
    m_monthStart->setEnabled(range.pickersEnabled);
    m_monthEnd->setEnabled(range.pickersEnabled);
}

void BusinessSummaryWindow::runQuery()
{
    ReportFilter f;
    f.from = dateBar()->startDate();
    f.to = dateBar()->endDate();
    grid()->setRecordSet(m_days.query(f).run(Database::shared()));
    // The chart is drawn from the record set the grid now holds, so chart and grid always show the
    // same run.
    m_dayChart->showRows(grid()->recordSet());
}

void BusinessSummaryWindow::runMonths()
{
    ReportFilter f;
    f.from = m_monthStart->date();
    f.to = m_monthEnd->date();
    m_monthGrid->setRecordSet(m_months.query(f).run(Database::shared()));
    m_monthChart->showRows(m_monthGrid->recordSet());
}

bool BusinessSummaryWindow::monthPage() const
{
    // Tab 1 is the month tab, as added in the constructor.
    return m_pages->currentIndex() == 1;
}

DataGrid *BusinessSummaryWindow::shownGrid() const
{
    return monthPage() ? m_monthGrid : grid();
}

void BusinessSummaryWindow::exportGrid()
{
    // Exports the grid of the current tab, stamped with the time to the second.
    GridExportCommand::run(*shownGrid(), this,
                           QDateTime::currentDateTime().toString(u"yyMMddHHmmss"_s));
}

std::optional<PrintTemplate> BusinessSummaryWindow::printout() const
{
    const RecordSet &rows = shownGrid()->recordSet();
    // An empty grid gives no printout, and printGrid() then does nothing.
    if (rows.isEmpty())
        return std::nullopt;
    // The description, dates and template all follow the current tab, so a month printout uses the
    // month pickers' range.
    const ReportDescription &report = monthPage() ? m_months : m_days;
    ReportFilter f;
    f.from = monthPage() ? m_monthStart->date() : dateBar()->startDate();
    f.to = monthPage() ? m_monthEnd->date() : dateBar()->endDate();
    PrintTemplate printout(
        ReportTemplate::fileOf(StationSettings::current().programFolder(), report.templateName));
    printout.setData(TemplateData::fromRecordSet(report.alias, rows));
    TemplateVariables values;
    // The report's variables for the chosen period are copied one by one into the template.
    for (const auto &[name, value] : report.variables(f))
        values.set(name, value);
    printout.setVariables(values);
    return printout;
}

void BusinessSummaryWindow::printGrid()
{
    // The preview is titled with the window's caption.
    if (const auto report = printout())
        report->preview(this, windowTitle());
}

} // namespace smpos

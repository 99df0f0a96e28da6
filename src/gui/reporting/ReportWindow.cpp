/*
 * Builds the frame every report window shares. At the top is a ToolRow with "导出数据" and "打印单据",
 * each tied to a right, and the close tool. Below it is the period group box, holding the date
 * presets, "汇总" and a slot for the window's filters. At the bottom is a body layout holding the
 * main grid. A subclass supplies runQuery() and may add filters, tools and widgets through the
 * protected accessors. startUp() applies the rights and runs the first query.
 */
#include "gui/reporting/ReportWindow.h"

#include "gui/base/Prompt.h"
#include "gui/base/RequiredRight.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DatePresetBar.h"
#include "gui/grid/GridExportCommand.h"
#include "gui/grid/GridPrinter.h"

#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

// m_tools is built on m_toolbar, so m_toolbar must be declared, and therefore initialised, before
// it.
ReportWindow::ReportWindow(QWidget *parent)
    : BaseForm(parent), m_toolbar(new QHBoxLayout), m_tools(this, m_toolbar),
      m_filters(new QHBoxLayout), m_body(new QVBoxLayout), m_dates(new DatePresetBar(this)),
      m_period(new QGroupBox(this)), m_periodLabel(new QLabel(u"日期："_s, m_period)),
      m_run(new QPushButton(u"汇总"_s, this)), m_grid(new DataGrid(this))
{
    m_export = m_tools.add(
        u"ToolButton5"_s, u"导出数据"_s, [this] { exportGrid(); }, Right::ReportExport);
    m_print = m_tools.add(
        u"ToolButton6"_s, u"打印单据"_s, [this] { printGrid(); }, Right::ReportPrint);
    m_tools.addClose(u"ToolButton7"_s);
    m_tools.addStretch();

    m_period->setObjectName(u"GroupBox1"_s);
    auto *rows = new QVBoxLayout(m_period);
    auto *row = new QHBoxLayout;
    rows->addLayout(row);
    row->addWidget(m_periodLabel);
    row->addWidget(m_dates);
    m_run->setObjectName(u"BitBtn1"_s);
    row->addWidget(m_run);
    // The window's filters sit right of "汇总" in the same row.
    row->addLayout(m_filters);
    row->addStretch(1);
    connect(m_run, &QPushButton::clicked, this,
            [this] { Prompt::guard(this, [this] { runQuery(); }); });

    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setFitToWidth(true);
    m_body->addWidget(m_grid, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_toolbar);
    layout->addWidget(m_period);
    layout->addLayout(m_body, 1);
    resize(900, 600);
}

QHBoxLayout *ReportWindow::secondFilterRow()
{
    // The second filter row is made on first use and appended under the first row; the cast holds
    // because the constructor gave m_period a QVBoxLayout.
    if (!m_secondFilters) {
        m_secondFilters = new QHBoxLayout;
        static_cast<QVBoxLayout *>(m_period->layout())->addLayout(m_secondFilters);
    }
    return m_secondFilters;
}

void ReportWindow::setPeriodVisible(bool visible)
{
    // Only the label and the preset bar are hidden; "汇总" and the filters stay usable.
    m_periodLabel->setVisible(visible);
    m_dates->setVisible(visible);
}

void ReportWindow::applyRights()
{
    RequiredRight::apply(this);
}

void ReportWindow::startUp()
{
    applyRights();
    // The first run is guarded, so a failing query leaves the grid empty instead of stopping the
    // window.
    Prompt::guard(this, [this] { runQuery(); });
}

void ReportWindow::exportGrid()
{
    // The export is stamped with the current time as twelve digits, from year to second.
    GridExportCommand::run(*m_grid, this, QDateTime::currentDateTime().toString(u"yyMMddHHmmss"_s));
}

void ReportWindow::printGrid()
{
    // Prints a snapshot of the grid as it currently stands, under the header lines set by
    // setPrintHeader().
    GridPrinter(m_grid->snapshot(), m_printHeader).preview(this);
}

} // namespace smpos

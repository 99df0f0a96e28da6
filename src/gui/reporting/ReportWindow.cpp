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

ReportWindow::ReportWindow(QWidget *parent)
    : BaseForm(parent), m_toolbar(new QHBoxLayout), m_filters(new QHBoxLayout),
      m_body(new QVBoxLayout), m_dates(new DatePresetBar(this)), m_period(new QGroupBox(this)),
      m_periodLabel(new QLabel(u"日期："_s, m_period)), m_run(new QPushButton(u"汇总"_s, this)),
      m_grid(new DataGrid(this)), m_export(nullptr), m_print(nullptr), m_close(nullptr)
{
    m_export = addToolButton(u"ToolButton5"_s, u"导出数据"_s);
    RequiredRight::set(m_export, 219);
    m_print = addToolButton(u"ToolButton6"_s, u"打印单据"_s);
    RequiredRight::set(m_print, 220);
    m_close = addToolButton(u"ToolButton7"_s, u"返回系统"_s);
    m_toolbar->addStretch(1);
    connect(m_export, &QToolButton::clicked, this,
            [this] { Prompt::guard(this, [this] { exportGrid(); }); });
    connect(m_print, &QToolButton::clicked, this,
            [this] { Prompt::guard(this, [this] { printGrid(); }); });
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);

    m_period->setObjectName(u"GroupBox1"_s);
    auto *row = new QHBoxLayout(m_period);
    row->addWidget(m_periodLabel);
    row->addWidget(m_dates);
    m_run->setObjectName(u"BitBtn1"_s);
    row->addWidget(m_run);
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

QToolButton *ReportWindow::addToolButton(const QString &objectName, const QString &caption)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(72);
    // Before "返回系统" and the stretch once those exist.
    m_toolbar->insertWidget(m_close ? m_toolbar->indexOf(m_close) : m_toolbar->count(), button);
    return button;
}

void ReportWindow::setPeriodVisible(bool visible)
{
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
    Prompt::guard(this, [this] { runQuery(); });
}

void ReportWindow::exportGrid()
{
    GridExportCommand::run(*m_grid, this, QDateTime::currentDateTime().toString(u"yyMMddHHmmss"_s));
}

void ReportWindow::printGrid()
{
    GridPrinter(m_grid->snapshot(), m_printHeader).preview(this);
}

} // namespace smpos

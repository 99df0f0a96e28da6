#include "gui/maintenance/SysLogWindow.h"

#include "core/app/Session.h"
#include "core/data/Database.h"
#include "core/maintenance/SysLogList.h"
#include "gui/base/Prompt.h"
#include "gui/controls/TextToolButton.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DatePresetBar.h"
#include "gui/grid/GridExportCommand.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

SysLogWindow::SysLogWindow(QWidget *parent)
    : BaseForm(parent), m_dates(new DatePresetBar(this)), m_operators(new QComboBox(this)),
      m_grid(new DataGrid(this))
{
    setObjectName(u"TSysLogFrm"_s);
    setWindowTitle(u"系统日志"_s);

    auto *tools = new QHBoxLayout;
    QToolButton *exportButton = textToolButton(u"ToolButton5"_s, u"导出数据"_s, this);
    QToolButton *clearButton = textToolButton(u"ToolButton1"_s, u"清空日志"_s, this);
    QToolButton *closeButton = textToolButton(u"ToolButton7"_s, u"返回系统"_s, this);
    for (QToolButton *button : {exportButton, clearButton, closeButton})
        tools->addWidget(button);
    tools->addStretch(1);
    connect(exportButton, &QToolButton::clicked, this,
            [this] { Prompt::guard(this, [this] { exportGrid(); }); });
    connect(clearButton, &QToolButton::clicked, this,
            [this] { Prompt::guard(this, [this] { clearLog(); }); });
    connect(closeButton, &QToolButton::clicked, this, &QDialog::reject);

    auto *filters = new QHBoxLayout;
    filters->addWidget(m_dates);
    auto *operatorLabel = new QLabel(u"操作员："_s, this);
    m_operators->setObjectName(u"ComboBox4"_s);
    m_operators->setMinimumWidth(120);
    operatorLabel->setBuddy(m_operators);
    auto *queryButton = new QPushButton(u"查询"_s, this);
    queryButton->setObjectName(u"BitBtn1"_s);
    queryButton->setAutoDefault(false);
    filters->addSpacing(12);
    filters->addWidget(operatorLabel);
    filters->addWidget(m_operators);
    filters->addSpacing(12);
    filters->addWidget(queryButton);
    filters->addStretch(1);
    connect(queryButton, &QPushButton::clicked, this,
            [this] { Prompt::guard(this, [this] { query(); }); });

    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setColumns({
        {u"eventdate"_s, u"日期时间"_s, {}, {}, true, 150},
        {u"eventtype"_s, u"事件类型"_s, {}, {}, true, 110},
        {u"eventcontent"_s, u"事件内容"_s, {}, {}, true, 420},
        {u"workername"_s, u"操作员"_s, {}, {}, true, 100},
    });
    m_grid->setFitToWidth(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);
    resize(900, 560);

    m_dates->reset();
    m_operators->addItem(u"全部"_s, QString());
    Prompt::guard(this, [this] {
        for (const SysLogList::Operator &o : SysLogList(Database::shared()).operators())
            m_operators->addItem(o.name, o.id);
        query();
    });
}

void SysLogWindow::query()
{
    m_grid->setRecordSet(
        SysLogList(Database::shared())
            .rows(m_dates->startDate(), m_dates->endDate(), m_operators->currentData().toString()));
}

void SysLogWindow::exportGrid()
{
    GridExportCommand::run(*m_grid, this, QDateTime::currentDateTime().toString(u"yyMMddHHmmss"_s));
}

void SysLogWindow::clearLog()
{
    if (!Prompt::ask(this, SysLogList::clearQuestion()))
        return;
    // What the grid shows decides: an empty period clears nothing.
    if (m_grid->rowCount() == 0)
        return;
    SysLogList(Database::shared()).clear(Session::operatorId(), Session::operatorName());
    query();
}

} // namespace smpos

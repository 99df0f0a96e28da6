#include "gui/members/ExchangeHistoryWindow.h"

#include "core/data/Database.h"
#include "core/text/Formats.h"
#include "gui/base/Prompt.h"
#include "gui/controls/TextToolButton.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DatePresetBar.h"
#include "gui/grid/GridExportCommand.h"
#include "gui/grid/GridPrinter.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

ExchangeHistoryWindow::ExchangeHistoryWindow(QWidget *parent)
    : BaseForm(parent), m_dates(new DatePresetBar(this)), m_modes(new QButtonGroup(this)),
      m_text(new QLineEdit(this)), m_queryButton(new QPushButton(u"汇总"_s, this)),
      m_grid(new DataGrid(this))
{
    setObjectName(u"TDhQueryFrm"_s);
    setWindowTitle(u"商品兑换查询"_s);

    auto *tools = new QHBoxLayout;
    QToolButton *exportButton = textToolButton(u"ToolButton5"_s, u"导出数据"_s, this);
    QToolButton *printButton = textToolButton(u"ToolButton6"_s, u"打印单据"_s, this);
    QToolButton *closeButton = textToolButton(u"ToolButton7"_s, u"返回系统"_s, this);
    for (QToolButton *button : {exportButton, printButton, closeButton})
        tools->addWidget(button);
    tools->addStretch(1);
    connect(exportButton, &QToolButton::clicked, this,
            [this] { Prompt::guard(this, [this] { exportGrid(); }); });
    connect(printButton, &QToolButton::clicked, this,
            [this] { Prompt::guard(this, [this] { print(); }); });
    connect(closeButton, &QToolButton::clicked, this, &QDialog::reject);

    auto *criteria = new QGroupBox(u"查询条件"_s, this);
    criteria->setObjectName(u"GroupBox1"_s);
    auto *modeRow = new QHBoxLayout;
    const QStringList modeNames{u"查找全部"_s, u"按会员查找"_s, u"按商品查找"_s};
    for (int id = 0; id < modeNames.size(); ++id) {
        auto *radio = new QRadioButton(modeNames.at(id), criteria);
        radio->setObjectName(u"RadioButton%1"_s.arg(id + 1));
        m_modes->addButton(radio, id);
        modeRow->addWidget(radio);
    }
    modeRow->addStretch(1);
    m_modes->button(int(ExchangeHistory::Mode::All))->setChecked(true);
    m_text->setObjectName(u"Edit1"_s);
    m_queryButton->setObjectName(u"BitBtn1"_s);
    m_queryButton->setAutoDefault(false);
    auto *textLabel = new QLabel(u"请输入要查询的内容（编号、名称、简码）："_s, criteria);
    textLabel->setBuddy(m_text);

    auto *grid = new QGridLayout(criteria);
    grid->addWidget(m_dates, 0, 0, 1, 2);
    grid->addLayout(modeRow, 1, 0, 1, 2);
    grid->addWidget(textLabel, 2, 0);
    grid->addWidget(m_text, 2, 1);
    grid->addWidget(m_queryButton, 0, 2, 3, 1);
    grid->setColumnStretch(1, 1);
    moveOnEnter({m_text});

    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setColumns({
        {u"changedate"_s, u"兑换时间"_s, {}, GridColumn::Footer::count(u"合计：0条记录"_s), true, 140},
        {u"memid"_s, u"会员编号"_s, {}, {}, true, 90},
        {u"mname"_s, u"会员名称"_s, {}, {}, true, 110},
        {u"goodsid"_s, u"商品编号"_s, {}, {}, true, 90},
        {u"goodsname"_s, u"商品名称"_s, {}, {}, true, 150},
        {u"unit"_s, u"单位"_s, {}, {}, true, 50},
        {u"spec"_s, u"规格"_s, {}, {}, false},
        {u"cgnum"_s, u"兑换数量"_s, {}, GridColumn::Footer::sum(), true, 70},
        {u"cgintegral"_s, u"兑换积分"_s, {}, GridColumn::Footer::sum(), true, 70},
        {u"opername"_s, u"操作员"_s, {}, {}, true, 80},
    });
    m_grid->setFitToWidth(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(criteria);
    layout->addWidget(m_grid, 1);
    resize(900, 600);

    connect(m_queryButton, &QPushButton::clicked, this,
            [this] { Prompt::guard(this, [this] { query(); }); });

    m_dates->reset();
    Prompt::guard(this, [this] { query(); });
}

ExchangeHistoryWindow::~ExchangeHistoryWindow() = default;

void ExchangeHistoryWindow::query()
{
    const auto mode = ExchangeHistory::Mode(qMax(0, m_modes->checkedId()));
    m_grid->setRecordSet(ExchangeHistory::find(Database::shared(), m_dates->startDate(),
                                               m_dates->endDate(), mode,
                                               m_text->text().trimmed()));
}

void ExchangeHistoryWindow::exportGrid()
{
    GridExportCommand::run(*m_grid, this,
                           QDateTime::currentDateTime().toString(u"yyMMddHHmmss"_s));
}

GridPrinter ExchangeHistoryWindow::printer() const
{
    GridPrinter printer(m_grid->snapshot(), {u"商品兑换统计"_s});
    printer.setLeftHeader({QString(), u"统计日期：%1 至 %2"_s.arg(Formats::date(m_dates->startDate()),
                                                            Formats::date(m_dates->endDate()))});
    return printer;
}

void ExchangeHistoryWindow::print()
{
    printer().preview(this);
}

} // namespace smpos

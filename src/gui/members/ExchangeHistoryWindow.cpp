/*
 * Shows the gift exchanges of a date period in a report grid, either all of them or narrowed by a
 * search text to members or goods. The constructor puts the mode radios and the text box into the
 * base window's second filter row, sets the grid's columns and footers, resets the period and runs
 * the first query. query reads the checked radio, the period and the trimmed text and replaces the
 * grid's record set. runQuery routes the base window's run action to query, and printGrid previews
 * the printer built from a snapshot of the grid.
 */
#include "gui/members/ExchangeHistoryWindow.h"

#include "core/data/Database.h"
#include "core/text/Formats.h"
#include "gui/base/Prompt.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DatePresetBar.h"
#include "gui/grid/GridPrinter.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace smpos {

ExchangeHistoryWindow::ExchangeHistoryWindow(QWidget *parent)
    : ReportWindow(parent), m_modes(new QButtonGroup(this)), m_text(new QLineEdit(this))
{
    setObjectName(u"TDhQueryFrm"_s);
    setWindowTitle(u"商品兑换查询"_s);

    periodBox()->setTitle(u"查询条件"_s);
    // Kept from becoming the default button when it takes focus.
    runButton()->setAutoDefault(false);
    QHBoxLayout *criteria = secondFilterRow();
    const QStringList modeNames{u"查找全部"_s, u"按会员查找"_s, u"按商品查找"_s};
    // Each radio's button-group id is its index, 0 to 2, the same number query later casts back to
    // ExchangeHistory::Mode.
    for (int id = 0; id < modeNames.size(); ++id) {
        auto *radio = new QRadioButton(modeNames.at(id), this);
        radio->setObjectName(u"RadioButton%1"_s.arg(id + 1));
        m_modes->addButton(radio, id);
        criteria->addWidget(radio);
    }
    m_modes->button(int(ExchangeHistory::Mode::All))->setChecked(true);
    m_text->setObjectName(u"Edit1"_s);
    auto *textLabel = new QLabel(u"请输入要查询的内容（编号、名称、简码）："_s, this);
    textLabel->setBuddy(m_text);
    criteria->addSpacing(12);
    criteria->addWidget(textLabel);
    criteria->addWidget(m_text, 1);
    moveOnEnter({m_text});

    grid()->setColumns({
        {u"changedate"_s,
         u"兑换时间"_s,
         {},
         GridColumn::Footer::count(u"合计：0条记录"_s),
         true,
         140},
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

    // Whoever may open the window may use every button: no rights apply.
    dateBar()->reset();
    // The period is reset just before this first query, so the window opens already showing the
    // default period's exchanges.
    Prompt::guard(this, [this] { query(); });
}

ExchangeHistoryWindow::~ExchangeHistoryWindow() = default;

void ExchangeHistoryWindow::runQuery()
{
    query();
}

void ExchangeHistoryWindow::query()
{
    // checkedId is -1 when no radio is checked; qMax turns that into id 0, the "查找全部" radio.
    const auto mode = ExchangeHistory::Mode(qMax(0, m_modes->checkedId()));
    grid()->setRecordSet(ExchangeHistory::find(Database::shared(), dateBar()->startDate(),
                                               dateBar()->endDate(), mode,
                                               m_text->text().trimmed()));
}

GridPrinter ExchangeHistoryWindow::printer() const
{
    // The print takes the grid's rows as they stand; its first left header line is left blank and
    // the second gives the queried period, both dates passed through Formats::date.
    GridPrinter printer(grid()->snapshot(), {u"商品兑换统计"_s});
    printer.setLeftHeader(
        {QString(), u"统计日期：%1 至 %2"_s.arg(Formats::date(dateBar()->startDate()),
                                                Formats::date(dateBar()->endDate()))});
    return printer;
}

void ExchangeHistoryWindow::printGrid()
{
    printer().preview(this);
}

} // namespace smpos

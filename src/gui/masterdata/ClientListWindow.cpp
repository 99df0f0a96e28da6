/*
 * A ListWindow for clients. The base window drives searching, category choice and the add, edit
 * and delete tools through the overrides here. These read from Clients on the shared database and
 * add the sale-price names read from the program folder. Extra tools open the top-up dialog and
 * the member-level window and clear points; clearing needs the DatabaseCleanup right, and the grid
 * reloads after each. Printing hands the grid's rows, in the grid's order, to the clientinfo
 * template.
 */
#include "gui/masterdata/ClientListWindow.h"

#include "core/data/Database.h"
#include "core/masterdata/Clients.h"
#include "core/masterdata/SalePriceNames.h"
#include "gui/grid/DataGrid.h"
#include "gui/masterdata/MemberLevelListWindow.h"
#include "gui/records/ClientEditor.h"
#include "gui/records/TopUpDialog.h"
#include "gui/templates/PrintTemplate.h"

#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// The print template and the name of its data set.
const QString Template = u"clientinfo"_s;
const QString DataSet = u"frxDBD_Clientinfo"_s;

QList<GridColumn> clientColumns()
{
    // The category column carries the record-count footer, given with its text for zero rows.
    return {{u"category"_s, u"类别名称"_s, {}, GridColumn::Footer::count(u"共有记录：0条"_s)},
            {u"clientid"_s, u"客户编号"_s},
            {u"clientname"_s, u"客户名称"_s},
            {u"remain"_s, u"余额"_s, u"0.00"_s},
            {u"integral"_s, u"积分"_s},
            {u"tel"_s, u"联系电话"_s},
            {u"mobile"_s, u"移动电话"_s},
            {u"fax"_s, u"传真"_s},
            {u"address"_s, u"联系地址"_s},
            {u"postcode"_s, u"邮编"_s},
            {u"email"_s, u"电子信箱"_s},
            {u"area"_s, u"客户地区"_s, {}, {}, false},
            {u"linker"_s, u"联系人"_s},
            {u"indate"_s, u"加入日期"_s},
            {u"rebate"_s, u"享受折扣"_s},
            {u"homepage"_s, u"个人主页"_s},
            {u"memmode"_s, u"会员模式"_s},
            {u"levelname"_s, u"会员级别"_s},
            {u"buyprice"_s, u"使用售价"_s},
            {u"remark"_s, u"备注信息"_s}};
}
} // namespace

// The price names are read once, when the window is built, in file order; a window opened before
// the file changes keeps the old names.
ClientListWindow::ClientListWindow(const QString &programFolder, QWidget *parent)
    : ListWindow({u"TClientInfoFrm"_s, u"客户资料管理"_s, u"clientid"_s, clientColumns(), true,
                  u"（可以是名称、编号、简码、联系人、电话等内容）"_s},
                 parent),
      m_programFolder(programFolder),
      m_priceNames(SalePriceNames::gridNames(SalePriceNames::filePath(programFolder),
                                             SalePriceNames::Lookup::FileOrder))
{
    // Close is added after the three custom tools, so it ends the tool row.
    for (Tool tool :
         {Tool::Add, Tool::Edit, Tool::Delete, Tool::Refresh, Tool::Export, Tool::Print})
        addTool(tool);
    tools().add(u"BtnTopUp"_s, u"会员充值"_s, [this] { topUp(); });
    tools().add(u"BtnLevels"_s, u"会员级别设置"_s, [this] { showLevels(); });
    // 积分清零 is the one tool here tied to a right, DatabaseCleanup.
    tools().add(
        u"BtnClearPoints"_s, u"积分清零"_s, [this] { clearPoints(); }, Right::DatabaseCleanup);
    addTool(Tool::Close);
    start();
}

RecordSet ClientListWindow::rows(const QString &text)
{
    // Search results and type results both pass through withPriceNames, so buyprice shows as a
    // name either way.
    return Clients::withPriceNames(Clients(Database::shared()).search(text), m_priceNames);
}

QList<CategoryTree::Node> ClientListWindow::categories()
{
    return CategoryTree::clientTypes();
}

// A type lists its clients whatever the search box holds.
RecordSet ClientListWindow::rowsOfCategory(const QString &id)
{
    // An empty id lists every client through an empty search.
    if (id.isEmpty())
        return rows(QString());
    return Clients::withPriceNames(Clients(Database::shared()).ofType(id), m_priceNames);
}

void ClientListWindow::addRow()
{
    ClientEditor editor(EditMode::Add, QString(), m_programFolder, this);
    openEditor(editor);
}

void ClientListWindow::editRow(const QString &key)
{
    ClientEditor editor(EditMode::Edit, key, m_programFolder, this);
    openEditor(editor);
}

void ClientListWindow::afterSave(EditMode)
{
    // After any save the list reloads with an empty search, so a newly added client shows whatever
    // the search box held.
    search(QString());
}

void ClientListWindow::removeRow(const QString &key)
{
    // The name in the question comes from the grid's current row, which is taken to be the row of
    // key.
    if (!Prompt::ask(this,
                     Clients::removeQuestion(grid()->currentValue(u"clientname"_s).toString()),
                     Prompt::Answer::No))
        return;
    Clients clients(Database::shared());
    // When checkRemove returns a refusal, its message is shown and nothing is deleted.
    if (const auto refusal = clients.checkRemove(key)) {
        Prompt::error(this, refusal->message);
        return;
    }
    clients.remove(key);
    search(QString());
}

// The rows as the grid shows them, in its order, with the price names.
void ClientListWindow::print()
{
    QStringList fields;
    // Every grid column's field, in grid order, picks what the data set copies from the view's
    // model, including the price names already filled in.
    for (const GridColumn &column : grid()->columns())
        fields << column.field;
    PrintTemplate report(ReportTemplate::fileOf(m_programFolder, Template));
    report.setData(TemplateData::fromModel(DataSet, *grid()->view()->model(), fields));
    report.preview(this);
}

void ClientListWindow::topUp()
{
    // Without a current client the button does nothing.
    if (currentKey().isEmpty())
        return;
    TopUpDialog topUp(this);
    Prompt::current().exec(topUp);
    // Balances, points and levels may have changed.
    requery();
}

void ClientListWindow::showLevels()
{
    MemberLevelListWindow levels(this);
    Prompt::current().exec(levels);
    // Level names may have changed.
    requery();
}

void ClientListWindow::clearPoints()
{
    if (!Prompt::ask(this, Clients::clearPointsQuestion(), Prompt::Answer::No))
        return;
    // Nothing here limits the clearing to the rows shown; afterwards the list reloads with an
    // empty search.
    Clients(Database::shared()).clearAllPoints();
    search(QString());
}

} // namespace smpos

/*
 * Builds a lookup window over saved sales or purchase documents, its upper grid holding the
 * documents that match the criteria row and its lower grid the lines of the document under the
 * cursor. query() asks SalesLookup for the documents and refills both grids, with m_querying
 * muting the cursor signal during the reset so the lines are read once afterwards. The delete,
 * print and receipt commands act on the current row's transcode, while the list report, the
 * document report and the export use the rows as the grids show them, in their sorted order.
 */
#include "gui/frontdesk/SalesLookupWindow.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/text/ChineseMoney.h"
#include "core/text/Formats.h"
#include "gui/base/Prompt.h"
#include "gui/base/RequiredRight.h"
#include "gui/controls/ToolRow.h"
#include "gui/frontdesk/ReceiptPrinter.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DatePresetBar.h"
#include "gui/grid/GridExportCommand.h"
#include "gui/grid/RowColourDelegate.h"
#include "gui/records/ClientSelectionDialog.h"
#include "gui/records/SupplierSelectionDialog.h"

#include <QAction>
#include <QButtonGroup>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// Name under which both print templates receive their rows.
const QString DataSet = u"frxDB_pos"_s;
const QString ListTemplate = u"salestockrpt"_s;
const QString DocumentTemplate = u"salestockoutrpt"_s;
// Display format of the money columns in the document grid; the line grid uses a plain two-decimal
// format.
const QString Money = u"￥0.00"_s;

// Every field of the grid's query, its rows in the order the grid shows them.
TemplateData shownRows(const DataGrid &grid)
{
    const RecordSet &rows = grid.recordSet();
    // An empty record set still yields a named dataset, so a template opens with no fields and no
    // rows rather than failing.
    if (rows.isEmpty())
        return TemplateData(DataSet, {}, {});
    QList<QVariantList> data;
    // grid.shownRows gives source indexes in display order, so rows.at reads the record set
    // directly; a sort by the user changes the printed order but not which records are printed.
    for (const int row : grid.shownRows()) {
        QVariantList values;
        // Every field is copied, including ones with no column or a hidden column, so a template
        // can use any field of the query.
        for (int field = 0; field < rows.fields().size(); ++field)
            values << rows.at(row, field);
        data << values;
    }
    return TemplateData(DataSet, rows.fields(), data);
}

} // namespace

// The grids get their columns before anything looks a column up, and the constructor ends by
// running a first query so the window opens already filled.
SalesLookupWindow::SalesLookupWindow(Kind kind, QWidget *parent)
    : BaseForm(parent), m_lookup(kind),
      m_dates(new DatePresetBar(DatePresetBar::Captions::Lookup, this)),
      m_nameLabel(new QLabel(this)), m_name(new QLineEdit(this)), m_number(new QLineEdit(this)),
      m_typeBox(new QGroupBox(u"单据类型"_s, this)), m_types(new QButtonGroup(this)),
      m_queryButton(new QPushButton(u"查询"_s, this)), m_documentBox(new QGroupBox(this)),
      m_lineBox(new QGroupBox(this)), m_documents(new DataGrid(m_documentBox)),
      m_lines(new DataGrid(m_lineBox)), m_deleteButton(nullptr)
{
    const bool sales = kind == Kind::Sales;
    setObjectName(u"TLookSaleFrm"_s);
    setWindowTitle(sales ? u"销售单查询"_s : u"采购单查询"_s);

    m_documents->setObjectName(u"DBGridEh2"_s);
    m_documents->setColumns({
        {u"transdate"_s, u"日期"_s, {}, GridColumn::Footer::count(u"合计：0条记录"_s), true, 150},
        {u"transtype"_s, u"单据类型"_s, {}, {}, true, 80},
        {u"transcode"_s, u"单号"_s, {}, {}, true, 150},
        {u"clientname"_s, sales ? u"客户"_s : u"供应商"_s, {}, {}, true, 140},
        {u"transmoney"_s, u"金额"_s, Money, GridColumn::Footer::sum(), true, 90},
        {u"factmoney"_s, u"已收金额"_s, Money, GridColumn::Footer::sum(), true, 90},
        {u"yhmoney"_s, u"优惠"_s, Money, GridColumn::Footer::sum(), true, 80},
        {u"remark"_s, u"备注"_s, {}, {}, true, 140},
        {u"workername"_s, u"操作员"_s, {}, {}, true, 80},
    });
    // Placed after setColumns, so columnOf can find the type column the delegate tests.
    m_documents->view()->setItemDelegate(
        // Returns stand out from the other rows in a pink the shop knows them by.
        new RowColourDelegate(
            m_documents->columnOf(u"transtype"_s),
            [](const QVariant &type) { return type.toString().contains(u'退'); },
            QColor(0xFA, 0xA2, 0xED), m_documents->view()));

    m_lines->setObjectName(u"DBGridEh1"_s);
    m_lines->setColumns({
        {u"goodsid"_s, u"商品编码"_s, {}, GridColumn::Footer::fixed(u"合计："_s), true, 110},
        {u"goodsname"_s, u"商品品名"_s, {}, {}, true, 180},
        {u"unit"_s, u"单位"_s, {}, {}, true, 50},
        {u"spec"_s, u"规格"_s, {}, {}, true, 80},
        {u"goodsprice"_s, u"参考价"_s, u"0.00"_s, {}, sales, 70},
        {u"rebate"_s, u"折扣"_s, u"0.00"_s, {}, sales, 60},
        {u"reprice"_s, u"单价"_s, u"0.00"_s, {}, true, 70},
        {u"num"_s, u"数量"_s, {}, {}, true, 70},
        {u"nmoney"_s, u"金额"_s, u"0.00"_s, GridColumn::Footer::sum(), true, 90},
    });

    auto *layout = new QVBoxLayout(this);
    buildToolbar(layout);
    layout->addWidget(buildCriteria());

    m_documentBox->setObjectName(u"GroupBox2"_s);
    m_documentBox->setTitle(sales ? u"销售单列表"_s : u"采购单列表"_s);
    (new QVBoxLayout(m_documentBox))->addWidget(m_documents);
    m_lineBox->setObjectName(u"GroupBox3"_s);
    m_lineBox->setTitle(sales ? u"销售单据明细"_s : u"采购单明细"_s);
    (new QVBoxLayout(m_lineBox))->addWidget(m_lines);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_documentBox);
    split->addWidget(m_lineBox);
    split->setSizes({300, 200});
    layout->addWidget(split, 1);
    resize(960, 640);

    // The popup of the document list.
    auto *removeAction = new QAction(u"删除单据"_s, m_documents->view());
    removeAction->setObjectName(u"N1"_s);
    // The right is recorded on the action here and enforced by RequiredRight::apply further down,
    // so apply runs only after every command has been created.
    RequiredRight::set(removeAction, Right::DeleteDocument);
    m_documents->view()->addAction(removeAction);
    // ActionsContextMenu turns the view's actions into its right-click popup.
    m_documents->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(removeAction, &QAction::triggered, this, &SalesLookupWindow::removeDocument);

    connect(m_documents, &DataGrid::currentRowChanged, this, [this] {
        // While query() resets the grids this ignores the cursor moves; otherwise each cursor move
        // reloads the lines.
        if (!m_querying)
            Prompt::guard(this, [this] { showLines(); });
    });
    connect(m_queryButton, &QPushButton::clicked, this,
            [this] { Prompt::guard(this, [this] { query(); }); });

    RequiredRight::apply(this);
    // The first query uses the date bar's starting range and the type button checked in
    // buildCriteria.
    Prompt::guard(this, [this] { query(); });
}

SalesLookupWindow::~SalesLookupWindow() = default;

void SalesLookupWindow::buildToolbar(QVBoxLayout *layout)
{
    auto *bar = new QHBoxLayout;
    ToolRow tools(this, bar);
    // The toolbar delete requires a different right from the popup's delete action, so each can be
    // allowed on its own.
    m_deleteButton = tools.add(
        u"BtnDelete"_s, u"删除"_s, [this] { removeDocument(); }, Right::ReportDeleteDocument);

    // The print button has no handler of its own; InstantPopup below makes a click open the menu
    // of print commands.
    QToolButton *print = tools.add(u"BtnPrint"_s, u"打印"_s, {});
    auto *menu = new QMenu(print);
    menu->setObjectName(u"PopupMenu2"_s);
    // Each menu entry runs its member handler inside Prompt::guard, as the query commands do.
    const auto item = [this, menu](const QString &name, const QString &caption,
                                   void (SalesLookupWindow::*handler)()) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this,
                [this, handler] { Prompt::guard(this, [this, handler] { (this->*handler)(); }); });
    };
    item(u"ActPrintList"_s, u"打印单据列表"_s, &SalesLookupWindow::printList);
    item(u"ActPrintDocument"_s, u"打印单据"_s, &SalesLookupWindow::printDocument);
    item(u"ActPrintReceipt"_s, u"打印小票"_s, &SalesLookupWindow::printReceipt);
    print->setMenu(menu);
    print->setPopupMode(QToolButton::InstantPopup);

    tools.add(u"BtnExport"_s, u"导出EXCEL"_s, [this] { exportList(); })->setToolTip(u"导出列表"_s);
    tools.addClose(u"BtnClose"_s);
    tools.addStretch();
    layout->addLayout(bar);
}

QWidget *SalesLookupWindow::buildCriteria()
{
    const bool sales = kind() == Kind::Sales;
    auto *box = new QGroupBox(u"查询操作"_s, this);
    box->setObjectName(u"GroupBox1"_s);

    m_nameLabel->setObjectName(u"NameLabel"_s);
    m_nameLabel->setText(sales ? u"客户名称："_s : u"供 应 商："_s);
    m_nameLabel->setBuddy(m_name);
    m_name->setObjectName(u"ButtonEdit1"_s);
    QAction *choose = m_name->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                        QLineEdit::TrailingPosition);
    choose->setObjectName(u"ButtonEdit1Button"_s);
    connect(choose, &QAction::triggered, this,
            [this] { Prompt::guard(this, [this] { chooseName(); }); });
    m_number->setObjectName(u"Edit1"_s);
    auto *numberLabel = new QLabel(u"单据编号："_s, box);
    numberLabel->setBuddy(m_number);

    m_typeBox->setObjectName(u"RadioGroup1"_s);
    auto *typeRow = new QHBoxLayout(m_typeBox);
    // Button ids 0, 1, 2 follow this caption order, and query() casts the checked id straight to
    // SalesLookup::Types, so the captions must stay in that enum's order.
    const QStringList typeNames{u"所有"_s, sales ? u"销售"_s : u"采购"_s, u"退货"_s};
    for (int id = 0; id < typeNames.size(); ++id) {
        auto *radio = new QRadioButton(typeNames.at(id), m_typeBox);
        m_types->addButton(radio, id);
        typeRow->addWidget(radio);
    }
    // One button starts checked, so a query normally has a real id rather than -1.
    m_types->button(int(SalesLookup::Types::All))->setChecked(true);
    m_queryButton->setObjectName(u"BitBtn1"_s);

    auto *grid = new QGridLayout(box);
    grid->addWidget(m_dates, 0, 0, 1, 4);
    grid->addWidget(m_nameLabel, 1, 0);
    grid->addWidget(m_name, 1, 1);
    grid->addWidget(numberLabel, 1, 2);
    grid->addWidget(m_number, 1, 3);
    // The type box and the query button each span both criteria rows.
    grid->addWidget(m_typeBox, 0, 4, 2, 1);
    grid->addWidget(m_queryButton, 0, 5, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    moveOnEnter({m_name, m_number});
    return box;
}

void SalesLookupWindow::query()
{
    SalesLookup::Criteria criteria;
    criteria.from = m_dates->startDate();
    criteria.to = m_dates->endDate();
    criteria.name = m_name->text();
    criteria.number = m_number->text();
    // checkedId is -1 when no button is checked; qMax maps that to id 0.
    criteria.types = SalesLookup::Types(qMax(0, m_types->checkedId()));
    RecordSet found = m_lookup.documents(Database::shared(), criteria);
    {
        // The grid puts its cursor on the first row; its lines are read once,
        // below, instead of halfway through the reset.
        const QScopedValueRollback quiet(m_querying, true);
        // Lines are cleared first so the lower grid never shows lines of a document no longer
        // listed while the list resets.
        m_lines->setRecordSet({});
        m_documents->setRecordSet(std::move(found));
    }
    // Reads the lines of whatever row the reset made current; with no rows the code is empty and
    // the lines stay empty.
    showLines();
}

void SalesLookupWindow::showLines()
{
    const QString code = currentDocument();
    // An empty code gives an empty record set without touching the database.
    m_lines->setRecordSet(code.isEmpty() ? RecordSet() : m_lookup.lines(Database::shared(), code));
}

QString SalesLookupWindow::currentDocument() const
{
    // Callers treat an empty code as no document selected and do nothing.
    return m_documents->currentValue(u"transcode"_s).toString();
}

void SalesLookupWindow::chooseName()
{
    if (kind() == Kind::Sales) {
        ClientSelectionDialog pick(this);
        // Only an accepted dialog changes the field; the two dialogs name their result field
        // differently.
        if (Prompt::current().exec(pick) == QDialog::Accepted)
            m_name->setText(pick.value(u"clientname"_s).toString());
    } else {
        SupplierSelectionDialog pick(this);
        if (Prompt::current().exec(pick) == QDialog::Accepted)
            m_name->setText(pick.value(u"Supplier"_s).toString());
    }
}

void SalesLookupWindow::removeDocument()
{
    const QString code = currentDocument();
    // Nothing happens without a current document or when the user does not confirm; the question
    // defaults to No.
    if (code.isEmpty() || !Prompt::ask(this, SalesLookup::removeQuestion(), Prompt::Answer::No))
        return;
    // A cancelled input box counts as no reason given.
    const QString reason =
        Prompt::current()
            .inputText(this, SalesLookup::reasonTitle(), SalesLookup::reasonPrompt(), QString())
            .value_or(QString());
    try {
        // A returned refusal text means the deletion was not made; it is shown and the list is
        // left as is.
        if (const auto refusal =
                SalesLookup::remove(Database::shared(), code, reason, Session::operatorId())) {
            Prompt::error(this, *refusal);
            return;
        }
    } catch (const AppError &) {
        // Rolled back; the document stays in the list as it was.
        return;
    }
    // Querying again drops the deleted document from the list and moves the cursor and lines to
    // the new first row.
    Prompt::guard(this, [this] { query(); });
}

PrintTemplate SalesLookupWindow::listReport() const
{
    const bool sales = kind() == Kind::Sales;
    PrintTemplate report(
        ReportTemplate::fileOf(StationSettings::current().programFolder(), ListTemplate));
    // The list prints in the grid's current sort order.
    report.setData(shownRows(*m_documents));
    TemplateVariables v;
    v.set(u"报表标题"_s, sales ? u"销售单统计"_s : u"采购单统计"_s);
    // The printed range is the date bar's current one, which may differ from the last query's if
    // the dates changed since.
    v.set(u"开始日期"_s, Formats::date(m_dates->startDate()));
    v.set(u"结束日期"_s, Formats::date(m_dates->endDate()));
    v.set(u"收"_s, sales ? u"收"_s : u"付"_s);
    report.setVariables(v);
    return report;
}

PrintTemplate SalesLookupWindow::documentReport() const
{
    const StationSettings &settings = StationSettings::current();
    PrintTemplate report(ReportTemplate::fileOf(settings.programFolder(), DocumentTemplate));
    // The lines come from the line grid, which holds the current document's lines; the header
    // values come from the document grid's current row.
    const TemplateData lines = shownRows(*m_lines);
    const auto head = [this](const QString &field) {
        return m_documents->currentValue(field).toString();
    };
    TemplateVariables v;
    v.set(u"单据名称"_s, head(u"transtype"_s) + u"单"_s);
    v.set(u"单据编号"_s, head(u"transcode"_s));
    v.set(u"客户编号"_s, head(u"csid"_s));
    v.set(u"客户名称"_s, head(u"clientname"_s));
    v.set(u"开单日期"_s, head(u"transdate"_s));
    v.set(u"操作员"_s, head(u"workername"_s));
    // The amount in words is the sum of nmoney over exactly the rows printed.
    v.set(u"大写合计"_s, ChineseMoney::capitals(lines.sum(u"nmoney"_s)));
    v.set(u"备注信息"_s, head(u"remark"_s));
    v.set(u"单位名称"_s, settings.shopName);
    v.set(u"单位地址"_s, settings.address);
    v.set(u"单位电话"_s, settings.phone);
    report.setData(lines);
    report.setVariables(v);
    return report;
}

void SalesLookupWindow::printList()
{
    try {
        // A template error is caught here and reported as a print error instead of leaving the
        // slot.
        listReport().preview(this);
    } catch (const AppError &) {
        Prompt::error(this, u"打印出错！"_s);
    }
}

void SalesLookupWindow::printDocument()
{
    // With no lines there is no document to print, so no preview opens.
    if (m_lines->rowCount() == 0)
        return;
    documentReport().preview(this);
}

void SalesLookupWindow::printReceipt()
{
    const QString code = currentDocument();
    if (code.isEmpty())
        return;
    const StationSettings &settings = StationSettings::current();
    // The receipt copy is rebuilt from the database by code and then given this station's title
    // and footer.
    ReceiptData receipt = m_lookup.receiptCopy(Database::shared(), code);
    receipt.title = settings.receiptTitle;
    receipt.footer = settings.receiptFooter;
    // print returns an empty string when the receipt went out and a message otherwise;
    // m_receiptSender is the raw sender set through setReceiptSender.
    const QString message = ReceiptPrinter(settings, m_receiptSender).print(receipt, this);
    if (!message.isEmpty())
        Prompt::error(this, message);
}

void SalesLookupWindow::exportList()
{
    // The export gets a twelve-digit timestamp, two digits each for year, month, day, hour, minute
    // and second.
    GridExportCommand::run(*m_documents, this,
                           QDateTime::currentDateTime().toString(u"yyMMddHHmmss"_s));
}

} // namespace smpos

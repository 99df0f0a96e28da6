#include "gui/documents/BillWindow.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/documents/DocumentPosting.h"
#include "core/grid/LineTable.h"
#include "core/text/ChineseMoney.h"
#include "core/text/Formats.h"
#include "gui/base/Prompt.h"
#include "gui/bills/LineEditDialog.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/controls/NumberEdit.h"
#include "gui/controls/TextToolButton.h"
#include "gui/documents/StockWindowParts.h"
#include "gui/grid/DataGrid.h"
#include "gui/records/GoodsSelectionDialog.h"
#include "gui/templates/PrintTemplate.h"

#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
using namespace StockWindowParts;

// The alias under which both bill templates read the line table.
const QString DataSet = u"frxDB_bill"_s;

bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

StationSettings &settings()
{
    return StationSettings::current();
}
} // namespace

BillWindow::BillWindow(Document::Kind kind, const Shape &shape, QWidget *parent)
    : BaseForm(parent), m_kind(kind), m_shape(shape), m_lines(new LineTable(shape.fields, this))
{
    setObjectName(shape.objectName);
    setWindowTitle(shape.caption);

    m_tools = new QHBoxLayout;
    const struct
    {
        QString name;
        QString caption;
        void (BillWindow::*handler)();
    } fixed[] = {
        {u"ToolButton3"_s, u"保存单据"_s, &BillWindow::save},
        {u"ToolButton6"_s, u"打印单据"_s, &BillWindow::print},
        {u"ToolButton7"_s, u"返回系统"_s, &BillWindow::reject},
    };
    for (const auto &tool : fixed) {
        addTool(
            tool.name, tool.caption, [this, handler = tool.handler] { (this->*handler)(); },
            m_tools->count());
    }
    m_tools->addStretch(1);

    // The header: number, date and party.
    auto *header = new QGroupBox(u"业务单据头"_s, this);
    m_number = lineEdit(u"Edit1"_s, header);
    m_date = new QDateEdit(header);
    m_date->setObjectName(u"DateTimePicker1"_s);
    m_date->setDisplayFormat(u"yyyy-MM-dd"_s);
    m_date->setCalendarPopup(true);
    const ButtonEdit party = buttonEdit(u"ButtonEdit1"_s, header);
    m_party = party.edit;
    // The name shows the chosen party only: typed text could not name the id kept beside it.
    m_party->setReadOnly(true);
    m_party->installEventFilter(this);
    party.row->setFocusProxy(m_party);
    auto *headerLayout = new QHBoxLayout(header);
    const std::pair<QString, QWidget *> headerCells[] = {
        {u"单据编号："_s, m_number}, {u"日    期："_s, m_date}, {shape.partyCaption, party.row}};
    for (const auto &[caption, input] : headerCells) {
        auto *label = new QLabel(caption, header);
        label->setBuddy(input);
        headerLayout->addWidget(label);
        headerLayout->addWidget(input, input == party.row ? 2 : 1);
    }

    // The entry panel's common inputs; the windows place them.
    m_entry = new QGroupBox(shape.entryCaption, this);
    m_code = lineEdit(u"Edit2"_s, m_entry);
    const ButtonEdit name = buttonEdit(u"ButtonEdit2"_s, m_entry);
    m_nameRow = name.row;
    m_name = name.edit;
    m_nameRow->setFocusProxy(m_name);
    m_quantity = quantityEdit(u"VelNumEdit1"_s, settings().decimalPlaces, m_entry);
    // A negative quantity would turn a purchase into a return that no stock check sees.
    m_quantity->setRange(0, 99999999);
    m_unit = lineEdit(u"Edit3"_s, m_entry);
    showOnly(m_unit);
    m_reference = moneyEdit(u"ATCurrencyEdit1"_s, m_entry);
    m_discount = quantityEdit(u"VelNumEdit2"_s, 2, m_entry);
    m_discount->setRange(0, 1); // a discount never raises the price
    m_unitPrice = moneyEdit(u"ATCurrencyEdit2"_s, m_entry);
    m_total = moneyEdit(u"ATCurrencyEdit3"_s, m_entry);
    for (MoneyEdit *price : {m_reference, m_unitPrice, m_total})
        price->setDecimals(settings().decimalPlaces);
    m_add = new QPushButton(u"添加"_s, m_entry);
    m_add->setObjectName(u"BitBtn1"_s);
    m_remove = new QPushButton(u"删除"_s, m_entry);
    m_remove->setObjectName(u"BitBtn2"_s);
    // Enter in the panel moves on; it must never press a button by itself.
    for (QPushButton *button : {m_add, m_remove}) {
        button->setAutoDefault(false);
        button->installEventFilter(this);
    }

    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setToolTip(u"双击记录可修改选择记录"_s);
    m_grid->setColumns(shape.columns);
    m_grid->setModel(m_lines);
    m_grid->setSortable(false);
    m_grid->setFitToWidth(true);
    m_grid->view()->installEventFilter(this);

    m_remark = new LabeledEdit(u"备注信息："_s, this);
    m_remark->setObjectName(u"LabeledEdit1"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_tools);
    layout->addWidget(header);
    layout->addWidget(m_entry);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_remark);
    resize(920, 620);

    for (QWidget *input : {static_cast<QWidget *>(m_code), static_cast<QWidget *>(m_unitPrice),
                           static_cast<QWidget *>(m_total)})
        input->installEventFilter(this);
    moveOnEnter({m_number, m_date, m_name, m_quantity, m_reference, m_discount});

    const auto guarded = [this](void (BillWindow::*handler)()) {
        return [this, handler] { Prompt::guard(this, [this, handler] { (this->*handler)(); }); };
    };
    connect(party.button, &QToolButton::clicked, this, guarded(&BillWindow::chooseParty));
    connect(name.button, &QToolButton::clicked, this, guarded(&BillWindow::chooseGoods));
    connect(m_add, &QPushButton::clicked, this, guarded(&BillWindow::addLine));
    connect(m_remove, &QPushButton::clicked, this, guarded(&BillWindow::deleteLine));
    connect(m_grid, &DataGrid::rowDoubleClicked, this, guarded(&BillWindow::editLine));
    connect(m_quantity, &NumberEdit::changed, this, [this] { pricesEdited(m_quantity); });
    connect(m_discount, &NumberEdit::changed, this, [this] { pricesEdited(m_discount); });
    connect(m_reference, &MoneyEdit::changed, this, [this] { pricesEdited(m_reference); });
    connect(m_unitPrice, &MoneyEdit::changed, this, [this] { pricesEdited(m_unitPrice); });
    connect(m_total, &MoneyEdit::changed, this, [this] { pricesEdited(m_total); });
    connect(m_date, &QDateEdit::dateChanged, this, [this] {
        if (m_shape.dateProposesNumber && m_replaces.isEmpty())
            Prompt::guard(this, [this] { proposeNumber(); });
    });

    // A new bill: today, a proposed number, quantity and discount 1.
    {
        const QSignalBlocker quiet(m_date);
        m_date->setDate(QDate::currentDate());
    }
    proposeNumber();
    clearEntry();
}

BillWindow::~BillWindow() = default;

QToolButton *BillWindow::addTool(const QString &objectName, const QString &caption,
                                 std::function<void()> handler, int position)
{
    QToolButton *button = textToolButton(objectName, caption, this);
    connect(button, &QToolButton::clicked, this,
            [this, handler = std::move(handler)] { Prompt::guard(this, handler); });
    m_tools->insertWidget(position, button);
    return button;
}

void BillWindow::placeEntry(const QList<EntryCell> &cells, int perRow)
{
    auto *fields = new QGridLayout(m_entry);
    int cell = 0;
    for (const EntryCell &entry : cells) {
        QWidget *label = entry.label;
        if (!label) {
            auto *caption = new QLabel(entry.caption, m_entry);
            caption->setBuddy(entry.input);
            label = caption;
        }
        fields->addWidget(label, cell / perRow, (cell % perRow) * 2);
        fields->addWidget(entry.input, cell / perRow, (cell % perRow) * 2 + 1);
        ++cell;
    }
    for (int column = 0; column < perRow; ++column)
        fields->setColumnStretch(column * 2 + 1, 1);
    // Goods names are long: their column gets room first.
    const qsizetype nameCell = std::distance(
        cells.begin(), std::find_if(cells.begin(), cells.end(),
                                    [this](const EntryCell &c) { return c.input == m_nameRow; }));
    if (nameCell < cells.size())
        fields->setColumnStretch((nameCell % perRow) * 2 + 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    fields->addLayout(buttons, (cell + perRow - 1) / perRow, 0, 1, perRow * 2);

    // Reading order: the header, the panel as placed, its buttons, the grid
    // and the remark.
    QList<QWidget *> order{m_number, m_date, m_party};
    for (const EntryCell &entry : cells) {
        if (entry.label && entry.label->focusPolicy() != Qt::NoFocus)
            order << entry.label;
        QWidget *input = entry.input->focusProxy() ? entry.input->focusProxy() : entry.input;
        if (input->focusPolicy() != Qt::NoFocus)
            order << input;
    }
    order << m_add << m_remove << m_grid->view() << m_remark->lineEdit();
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

bool BillWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_party && event->type() == QEvent::MouseButtonRelease) {
        Prompt::guard(this, [this] { chooseParty(); });
        return true;
    }
    if (isEnter(event)) {
        if (watched == m_code) {
            Prompt::guard(this, [this] { enterGoods(); });
            m_quantity->setFocus();
            return true;
        }
        if (watched == m_party) {
            if (m_party->text().trimmed().isEmpty())
                Prompt::guard(this, [this] { chooseParty(); });
            else
                focusNextChild();
            return true;
        }
        if (watched == m_unitPrice) {
            completeReference(BillEntry::Changed::UnitPrice);
            focusNextChild();
            return true;
        }
        if (watched == m_total) {
            completeReference(BillEntry::Changed::Amount);
            focusNextChild();
            return true;
        }
        if (auto *button = qobject_cast<QPushButton *>(watched)) {
            button->click();
            return true;
        }
        if (watched == m_grid->view()) {
            Prompt::guard(this, [this] { editLine(); });
            return true;
        }
    }
    return BaseForm::eventFilter(watched, event);
}

void BillWindow::proposeNumber()
{
    m_proposedNumber = DocumentPosting::proposeNumber(Database::shared(), m_kind);
    m_number->setText(m_proposedNumber);
}

bool BillWindow::numberTyped() const
{
    return m_number->text().trimmed() != m_proposedNumber;
}

void BillWindow::setParty(const QString &id, const QString &name)
{
    m_partyId = id;
    m_party->setText(name);
}

void BillWindow::enterGoods()
{
    Database &db = Database::shared();
    const QList<BillEntry::Goods> found =
        BillEntry::find(db, m_code->text(), BillEntry::Match::Search);
    if (found.size() == 1) {
        showGoods(found.first());
        return;
    }
    GoodsSelectionDialog pick(this);
    pick.searchBox()->setText(m_code->text().trimmed());
    if (Prompt::current().exec(pick) != QDialog::Accepted)
        return;
    const QList<BillEntry::Goods> chosen =
        BillEntry::find(db, pick.value(u"goodsid"_s).toString(), BillEntry::Match::Chosen);
    if (!chosen.isEmpty())
        showGoods(chosen.first());
}

void BillWindow::chooseGoods()
{
    GoodsSelectionDialog pick(this);
    if (Prompt::current().exec(pick) != QDialog::Accepted)
        return;
    const QList<BillEntry::Goods> chosen = BillEntry::find(
        Database::shared(), pick.value(u"goodsid"_s).toString(), BillEntry::Match::Chosen);
    if (!chosen.isEmpty())
        showGoods(chosen.first());
}

void BillWindow::showGoods(const BillEntry::Goods &goods)
{
    QScopedValueRollback quiet(m_linking, true);
    m_code->setText(goods.id);
    m_name->setText(goods.name);
    m_unit->setText(goods.unit);
    BillEntry::Prices p = prices();
    p.quantity = 1;
    p.referencePrice = takeGoods(goods);
    showPrices(BillEntry::followChange(p, BillEntry::Changed::ReferencePrice));
}

BillEntry::Prices BillWindow::prices() const
{
    BillEntry::Prices p;
    p.quantity = m_quantity->value();
    p.referencePrice = m_reference->value();
    p.rebate = m_discount->value();
    p.unitPrice = m_unitPrice->value();
    p.amount = m_total->value();
    return p;
}

void BillWindow::showPrices(const BillEntry::Prices &p)
{
    QScopedValueRollback quiet(m_linking, true);
    m_quantity->setValue(p.quantity);
    m_reference->setValue(p.referencePrice);
    m_discount->setValue(p.rebate);
    m_unitPrice->setValue(p.unitPrice);
    m_total->setValue(p.amount);
}

// The boxes follow the one the user changed; the focus tells which that
// was, and the changes made here set nothing off again.
void BillWindow::pricesEdited(QWidget *source)
{
    using Changed = BillEntry::Changed;
    if (m_linking)
        return;
    std::optional<Changed> changed;
    if (source == m_unitPrice) {
        if (!m_discount->hasFocus() && !m_quantity->hasFocus() && !m_total->hasFocus())
            changed = Changed::UnitPrice;
    } else if (source == m_total) {
        if (!m_discount->hasFocus() && !m_quantity->hasFocus() && !m_unitPrice->hasFocus())
            changed = Changed::Amount;
    } else if (!m_unitPrice->hasFocus() && !m_total->hasFocus()) {
        changed = source == m_quantity   ? Changed::Quantity
                  : source == m_discount ? Changed::Rebate
                                         : Changed::ReferencePrice;
    }
    if (changed)
        showPrices(BillEntry::followChange(prices(), *changed));
}

void BillWindow::completeReference(BillEntry::Changed entered)
{
    showPrices(StockBill::completeReference(prices(), entered));
}

void BillWindow::addLine()
{
    const QString code = m_code->text().trimmed();
    // A code that names no goods in use would be saved as a line of nothing.
    if (code.isEmpty() ||
        BillEntry::find(Database::shared(), code, BillEntry::Match::Chosen).isEmpty()) {
        Prompt::error(this, u"请选择商品！"_s);
        m_code->setFocus();
        return;
    }
    const BillEntry::Prices p = prices();
    if (p.unitPrice == 0 && !settings().allowZeroPriceLines) {
        Prompt::error(this, m_shape.zeroPriceMessage);
        m_unitPrice->setFocus();
        return;
    }
    QVariantMap line{
        {u"goodsid"_s, code},
        {u"goodsname"_s, m_name->text().trimmed()},
        {u"unit"_s, m_unit->text().trimmed()},
        {u"ckprice"_s, p.referencePrice},
        {u"rebate"_s, std::min(p.rebate, 1.0)},
        {u"saleprice"_s, p.unitPrice},
        {u"salecount"_s, p.quantity},
        {u"totalmoney"_s, p.amount},
    };
    addEntryFields(line);
    m_grid->setCurrentRow(BillEntry::add(*m_lines, line, settings().mergeSameGoods));
    clearEntry();
    m_code->setFocus();
}

void BillWindow::clearEntry()
{
    QScopedValueRollback quiet(m_linking, true);
    m_code->clear();
    m_name->clear();
    m_unit->clear();
    BillEntry::Prices p;
    p.quantity = 1;
    p.rebate = entryDiscount();
    showPrices(p);
    clearEntryExtras();
}

void BillWindow::editLine()
{
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    LineEditDialog::editRow(*m_lines, row, this);
}

void BillWindow::deleteLine()
{
    const int row = m_grid->currentRow();
    if (row < 0 || !Prompt::ask(this, u"确定要删除您选择的记录吗？"_s))
        return;
    m_lines->remove(row);
}

Document BillWindow::document() const
{
    Document doc;
    doc.kind = m_kind;
    doc.number = m_number->text().trimmed();
    doc.numberTyped = numberTyped();
    doc.replaces = m_replaces;
    doc.date = QDateTime(m_date->date(), QTime::currentTime());
    doc.partyId = m_partyId;
    doc.partyName = m_party->text();
    doc.operatorId = Session::operatorId();
    doc.remark = m_remark->text();
    doc.allowNegativeStock = settings().allowIssueBeyondStock;
    doc.lines = BillEntry::documentLines(*m_lines);
    return doc;
}

void BillWindow::save()
{
    if (m_number->text().trimmed().isEmpty()) {
        Prompt::error(this, DocumentPosting::emptyNumberMessage());
        m_number->setFocus();
        return;
    }
    if (m_partyId.isEmpty() || m_party->text().trimmed().isEmpty()) {
        Prompt::error(this, m_shape.noPartyMessage);
        m_party->setFocus();
        return;
    }
    if (m_lines->isEmpty()) {
        Prompt::error(this, DocumentPosting::noLinesMessage());
        return;
    }
    Database &db = Database::shared();
    Document doc = document();
    if (const auto refusal = DocumentPosting::refusal(db, doc)) {
        Prompt::error(this, refusal->message);
        if (refusal->focus == DocumentPosting::Field::Number)
            m_number->setFocus();
        return;
    }

    SettlementDialog settlement(m_shape.settlement, this);
    settlement.setAmountDue(doc.total());
    if (Prompt::current().exec(settlement) != QDialog::Accepted)
        return;
    // A negative amount typed with the rest owed would book money the other way.
    doc.paid = std::max(0.0, settlement.amountPaid());
    doc.date = QDateTime(m_date->date(), QTime::currentTime());

    // Refused or failed inside: AppError with the refusal or the database's
    // own text, shown by the caller's guard; the bill stays as it is.
    const QString saved = DocumentPosting::post(db, doc);

    // Committed: the question keeps no other till waiting, and the print
    // shows the number the document went under.
    m_number->setText(saved);
    m_replaces.clear();
    if (Prompt::ask(this, m_shape.printQuestion))
        Prompt::guard(this, [this] { print(); });
    resetBill();
}

void BillWindow::resetBill()
{
    BaseForm::clearInputs(this);
    m_lines->clear();
    m_partyId.clear();
    m_replaces.clear();
    billReset();
    proposeNumber();
    clearEntry();
    m_code->setFocus();
}

void BillWindow::loadDocument(const Document &stored)
{
    m_replaces = stored.number;
    m_proposedNumber = stored.number;
    m_number->setText(stored.number);
    {
        const QSignalBlocker quiet(m_date);
        m_date->setDate(stored.date.date());
    }
    setParty(stored.partyId, stored.partyName);
    m_remark->setText(stored.remark);
    m_lines->clear();
    BillEntry::fill(*m_lines, stored.lines);
}

PrintTemplate BillWindow::report() const
{
    PrintTemplate report(ReportTemplate::fileOf(settings().programFolder(), m_shape.templateName));
    report.setData(TemplateData::fromModel(DataSet, *m_lines));
    const StationSettings &shop = settings();
    TemplateVariables v;
    v.set(u"单据名称"_s, m_shape.billName);
    v.set(u"单据编号"_s, m_number->text());
    v.set(m_shape.partyIdVariable, m_partyId);
    v.set(m_shape.partyNameVariable, m_party->text());
    v.set(u"开单日期"_s, Formats::date(m_date->date()));
    v.set(u"操作员"_s, m_shape.operatorByName ? Session::operatorName() : Session::operatorId());
    v.set(u"大写合计"_s, ChineseMoney::capitals(m_lines->sum(u"totalmoney"_s)));
    v.set(u"备注信息"_s, m_remark->text());
    v.set(u"单位名称"_s, shop.shopName);
    addVariables(v);
    report.setVariables(v);
    return report;
}

void BillWindow::print()
{
    if (!m_lines->isEmpty())
        report().preview(this);
}

void BillWindow::reject()
{
    if (!m_lines->isEmpty() && !Prompt::ask(this, u"单据数据没有保存，确定退出吗？"_s))
        return;
    BaseForm::reject();
}

} // namespace smpos

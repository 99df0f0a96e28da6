/*
 * The shared purchase and wholesale bill window: the constructor builds a toolbar, a header
 * (number, date, read-only party name), the goods-entry panel, the line grid and the remark, and
 * then starts a new bill with today's date and a proposed number. Subclasses supply chooseParty,
 * which reports back through setParty, and may add tools, a reset hook and print variables. save
 * checks the form, asks DocumentPosting for a refusal, runs the settlement dialog, posts once,
 * then offers the print and resets through resetBill. loadDocument fills the form from a stored
 * document and sets m_replaces, which stops date changes from proposing a number and is carried
 * into the posted document.
 */
#include "gui/documents/BillWindow.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/documents/DocumentPosting.h"
#include "core/grid/LineTable.h"
#include "core/text/ChineseMoney.h"
#include "core/text/Formats.h"
#include "gui/base/Prompt.h"
#include "gui/base/RefusalPrompt.h"
#include "gui/bills/BillControls.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/controls/ToolRow.h"
#include "gui/grid/DataGrid.h"
#include "gui/templates/PrintTemplate.h"

#include <QDateEdit>
#include <QDateTime>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
using namespace BillControls;

// Settings are read through current() at each use rather than kept in the window, so every line
// check, save and print sees the values current() returns at that moment.
StationSettings &settings()
{
    return StationSettings::current();
}
} // namespace

BillWindow::BillWindow(Document::Kind kind, const Shape &shape, QWidget *parent)
    : BillLinesWindow({.numberKind = kind, .fields = shape.fields, .columns = shape.columns},
                      parent),
      m_kind(kind), m_shape(shape)
{
    setObjectName(shape.objectName);
    setWindowTitle(shape.caption);

    m_tools = new QHBoxLayout;
    m_toolRow = std::make_unique<ToolRow>(this, m_tools);
    // Each handler is a member-function pointer bound to this inside the lambda, so all three
    // tools share one table.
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
        // Passing count() appends: the positions are 0, 1 and 2 in turn, so the bar reads save,
        // print, return, and a subclass's addTool with a lower position lands before them.
        addTool(
            tool.name, tool.caption, [this, handler = tool.handler] { (this->*handler)(); },
            m_tools->count());
    }
    m_tools->addStretch(1);

    // The header: number, date and party.
    auto *header = new QGroupBox(u"业务单据头"_s, this);
    const ButtonEdit party = buttonEdit(u"ButtonEdit1"_s, header);
    m_party = party.edit;
    // The name shows the chosen party only: typed text could not name the id kept beside it.
    m_party->setReadOnly(true);
    // eventFilter turns a click or Enter on the read-only name into the party choice.
    m_party->installEventFilter(this);
    // Focus sent to the party row, for example through the label buddy, lands on the name edit.
    party.row->setFocusProxy(m_party);
    auto *headerLayout = new QHBoxLayout(header);
    const std::pair<QString, QWidget *> headerCells[] = {
        {u"单据编号："_s, m_number}, {u"日    期："_s, m_date}, {shape.partyCaption, party.row}};
    for (const auto &[caption, input] : headerCells) {
        auto *label = new QLabel(caption, header);
        label->setBuddy(input);
        headerLayout->addWidget(label);
        // The party row gets stretch 2 against 1 for number and date, so it takes twice their
        // share of spare width.
        headerLayout->addWidget(input, input == party.row ? 2 : 1);
    }

    GoodsEntryPanel::Options entry;
    entry.lookup = GoodsEntryPanel::Lookup::Search;
    entry.rule = BillPrices::Rule::Trade;
    entry.cells = shape.cells;
    entry.referenceCaption = shape.referenceCaption;
    entry.quantityDecimals = settings().decimalPlaces;
    entry.priceDecimals = settings().decimalPlaces;
    m_entry = new GoodsEntryPanel(shape.entryCaption, entry, this);
    setLinePanel(m_entry, u"BitBtn1"_s, u"BitBtn2"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_tools);
    layout->addWidget(header);
    layout->addWidget(m_entry);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_remark);
    resize(920, 620);

    // Only number and date move on by Enter here; the party edit handles Enter itself in
    // eventFilter.
    moveOnEnter({m_number, m_date});
    // Reading order: the header, the panel as placed with its buttons, the
    // grid and the remark.
    setFocusOrder(QList<QWidget *>{m_number, m_date, m_party} + m_entry->focusOrder() +
                  QList<QWidget *>{m_grid->view(), m_remark->lineEdit()});

    connect(party.button, &QToolButton::clicked, this,
            [this] { Prompt::guard(this, [this] { chooseParty(); }); });
    // Only shapes with dateProposesNumber react, and only while no stored document is being
    // replaced, so an edited bill keeps its stored number.
    connect(m_date, &QDateEdit::dateChanged, this, [this] {
        if (m_shape.dateProposesNumber && m_replaces.isEmpty())
            Prompt::guard(this, [this] { proposeNumber(); });
    });

    // A new bill: today, a proposed number, quantity and discount 1.
    {
        // Signals are blocked so setting today's date does not run the proposal; proposeNumber is
        // called once directly below.
        const QSignalBlocker quiet(m_date);
        m_date->setDate(QDate::currentDate());
    }
    proposeNumber();
    m_entry->codeEdit()->setFocus();
}

BillWindow::~BillWindow() = default;

QToolButton *BillWindow::addTool(const QString &objectName, const QString &caption,
                                 std::function<void()> handler, int position)
{
    return m_toolRow->insert(position, objectName, caption, std::move(handler));
}

// A mouse release on the name always opens the choice. Enter opens it while the name is empty and
// otherwise moves focus on. Both events are consumed so the line edit never sees them, and every
// other event goes to the base window.
bool BillWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_party && event->type() == QEvent::MouseButtonRelease) {
        Prompt::guard(this, [this] { chooseParty(); });
        return true;
    }
    if (watched == m_party && isEnter(event)) {
        if (m_party->text().trimmed().isEmpty())
            Prompt::guard(this, [this] { chooseParty(); });
        else
            focusNextChild();
        return true;
    }
    return BillLinesWindow::eventFilter(watched, event);
}

void BillWindow::setParty(const QString &id, const QString &name)
{
    m_partyId = id;
    m_party->setText(name);
}

bool BillWindow::acceptsLine(const BillEntry::Line &line)
{
    // A zero unit price is refused unless the station allows it, and focus returns to the price so
    // the user can correct it; false keeps the line out of the table.
    if (line.unitPrice == 0 && !settings().allowZeroPriceLines) {
        Prompt::error(this, m_shape.zeroPriceMessage);
        m_entry->unitPriceEdit()->setFocus();
        return false;
    }
    return true;
}

// Builds a snapshot of the form as save would post it; save takes one before the settlement dialog
// and adds the paid amount afterwards.
Document BillWindow::document() const
{
    Document doc;
    doc.kind = m_kind;
    doc.number = m_number->text().trimmed();
    doc.numberTyped = numberTyped();
    doc.replaces = m_replaces;
    // The date edit carries only the day, so the current time of day is attached to it.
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
    // The checks run in this order (number, party, lines), and each returns with its message
    // before the database is touched.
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
    // A refusal is shown and save stops; a refusal about the number puts focus on the number edit
    // through the field-to-widget map.
    if (showRefusal(this, DocumentPosting::refusal(db, doc),
                    {{DocumentPosting::Field::Number, m_number}}))
        return;

    // The amount due is the document total; cancelling leaves the bill as it is, with nothing
    // posted.
    SettlementDialog settlement(m_shape.settlement, this);
    settlement.setAmountDue(doc.total());
    if (Prompt::current().exec(settlement) != QDialog::Accepted)
        return;
    // A negative amount typed with the rest owed would book money the other way.
    doc.paid = std::max(0.0, settlement.amountPaid());
    // The time is taken again because time passes while the settlement dialog is open.
    doc.date = QDateTime(m_date->date(), QTime::currentTime());

    // Refused or failed inside: AppError with the refusal or the database's
    // own text, shown by the caller's guard; the bill stays as it is.
    const QString saved = DocumentPosting::post(db, doc);

    // Committed: the question keeps no other till waiting, and the print
    // shows the number the document went under.
    m_number->setText(saved);
    // Cleared only after a successful post, so the next bill is a new document rather than another
    // replacement.
    m_replaces.clear();
    offerPrint(m_shape.printQuestion);
    resetBill();
}

// Order matters: inputs, lines, party id and the replaced number are cleared first, then the
// subclass hook runs. The number is proposed only after clearInputs, which would otherwise blank
// it, and then the discount goes back to 1 and the panel is reset.
void BillWindow::resetBill()
{
    BaseForm::clearInputs(this);
    m_lines->clear();
    m_partyId.clear();
    m_replaces.clear();
    billReset();
    proposeNumber();
    m_entry->setDiscount(1);
    m_entry->reset();
    m_entry->codeEdit()->setFocus();
}

// m_replaces is set first, so while it holds the stored number the dateChanged handler proposes
// nothing. The date itself is set with signals blocked, and the lines replace rather than join the
// current ones.
void BillWindow::loadDocument(const Document &stored)
{
    m_replaces = stored.number;
    keepNumber(stored.number);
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
    // The print comes from the shape's template plus the shared header variables; addVariables
    // runs last, after the shared variables are set.
    PrintTemplate report = linesReport(m_shape.templateName);
    const StationSettings &shop = settings();
    TemplateVariables v;
    v.set(u"单据名称"_s, m_shape.billName);
    v.set(u"单据编号"_s, m_number->text());
    v.set(m_shape.partyIdVariable, m_partyId);
    v.set(m_shape.partyNameVariable, m_party->text());
    v.set(u"开单日期"_s, Formats::date(m_date->date()));
    v.set(u"操作员"_s, m_shape.operatorByName ? Session::operatorName() : Session::operatorId());
    // The amount in capitals is the sum of the totalmoney column over all lines.
    v.set(u"大写合计"_s, ChineseMoney::capitals(m_lines->sum(u"totalmoney"_s)));
    v.set(u"备注信息"_s, m_remark->text());
    v.set(u"单位名称"_s, shop.shopName);
    addVariables(v);
    report.setVariables(v);
    return report;
}

} // namespace smpos

/*
 * Enters a split or assembly bill: one head goods item in the upper entry panel, and the goods it
 * breaks into or is built from as lines taken through the lower panel. The radio buttons choose
 * the mode, which sets the panel titles, the document kind and the report's wording. save builds a
 * Document whose head line comes from the upper panel and whose lines come from the grid, then
 * asks DocumentPosting for a refusal, posts the document and offers printing. newBill clears the
 * lines through the base class and empties both panels.
 */
#include "gui/documents/SplitAssemblyWindow.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/documents/Document.h"
#include "core/documents/DocumentPosting.h"
#include "core/grid/LineTable.h"
#include "gui/base/Prompt.h"
#include "gui/base/RefusalPrompt.h"
#include "gui/bills/BillControls.h"
#include "gui/bills/GoodsEntryPanel.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/grid/DataGrid.h"
#include "gui/templates/PrintTemplate.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
using namespace BillControls;

const QString Template = u"breakgroupgoods"_s;

// Numbers are proposed for the Split kind whichever mode is later saved.
BillLinesWindow::Lines linesOf()
{
    BillLinesWindow::Lines lines;
    lines.numberKind = Document::Kind::Split;
    lines.columns = BillLinesWindow::stockColumns();
    // Lines are not changed in place, and an unsaved bill closes without a question.
    lines.editable = false;
    lines.asksBeforeClosing = false;
    return lines;
}
} // namespace

SplitAssemblyWindow::SplitAssemblyWindow(QWidget *parent) : BillLinesWindow(linesOf(), parent)
{
    setObjectName(u"TGoodscfzzFrm"_s);
    setWindowTitle(u"拆分与组装"_s);

    QHBoxLayout *bar = toolBar(this, {
                                         {u"ToolButton1"_s, u"保存单据"_s, [this] { save(); }},
                                         {u"ToolButton2"_s, u"打印单据"_s, [this] { print(); }},
                                         {u"ToolButton3"_s, u"返回系统"_s, {}},
                                     });

    auto *head = new QWidget(this);
    // Unlike the stock change window, the date here can be picked; save combines it with the clock
    // time.
    m_date->setCalendarPopup(true);
    m_split = new QRadioButton(u"商品拆分"_s, head);
    m_split->setObjectName(u"RadioButton1"_s);
    m_assembly = new QRadioButton(u"商品组装"_s, head);
    m_assembly->setObjectName(u"RadioButton2"_s);
    m_split->setChecked(true);
    auto *headFields = new QHBoxLayout(head);
    headFields->setContentsMargins(0, 0, 0, 0);
    for (const auto &[caption, edit] :
         {std::pair<QString, QWidget *>{u"单据编号："_s, m_number}, {u"日期："_s, m_date}}) {
        auto *label = new QLabel(caption, head);
        label->setBuddy(edit);
        headFields->addWidget(label);
        headFields->addWidget(edit, 1);
    }
    headFields->addSpacing(16);
    headFields->addWidget(m_split);
    headFields->addWidget(m_assembly);
    headFields->addStretch(1);

    GoodsEntryPanel::Options upper;
    // Both panels price with the SplitAssembly rule; the lower panel copies the upper panel's
    // options and only renames its widgets, so the two panels' boxes keep distinct object names.
    upper.rule = BillPrices::Rule::SplitAssembly;
    upper.referenceCaption = u"原    价："_s;
    m_upper = new GoodsEntryPanel({}, upper, this);
    m_upper->setObjectName(u"GroupBox2"_s);
    GoodsEntryPanel::Options lower = upper;
    lower.names = {u"Edit4"_s,           u"ButtonEdit1"_s,     u"VelNumEdit3"_s,
                   u"Edit5"_s,           u"ATCurrencyEdit4"_s, u"VelNumEdit4"_s,
                   u"ATCurrencyEdit5"_s, u"ATCurrencyEdit6"_s};
    m_lower = new GoodsEntryPanel({}, lower, this);
    m_lower->setObjectName(u"GroupBox3"_s);
    // Only the lower panel adds lines to the grid; the upper panel holds the single head item.
    setLinePanel(m_lower, u"BitBtn3"_s, u"BitBtn4"_s);

    moveOnEnter({m_number, m_date, m_remark->lineEdit()});
    setFocusOrder(QList<QWidget *>{m_number, m_date, m_split, m_assembly} + m_upper->focusOrder() +
                  m_lower->focusOrder() + QList<QWidget *>{m_grid->view(), m_remark->lineEdit()});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(head);
    layout->addWidget(m_upper);
    layout->addWidget(m_lower);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_remark);
    resize(900, 680);

    // The radios are exclusive, so m_split toggles whenever either one becomes checked, and this
    // single connection covers both.
    connect(m_split, &QRadioButton::toggled, this, &SplitAssemblyWindow::modeChosen);

    // Until a mode is chosen the panels carry the captions the shop knows
    // from the opening window.
    m_upper->setTitle(u"待拆分后的商品"_s);
    m_lower->setTitle(u"拆分后商品"_s);
    Prompt::guard(this, [this] { newBill(); });
    // Entry starts at the head goods code.
    m_upper->codeEdit()->setFocus();
}

SplitAssemblyWindow::Mode SplitAssemblyWindow::mode() const
{
    return m_split->isChecked() ? Mode::Split : Mode::Assembly;
}

void SplitAssemblyWindow::setMode(Mode mode)
{
    (mode == Mode::Split ? m_split : m_assembly)->setChecked(true);
}

void SplitAssemblyWindow::modeChosen()
{
    const bool split = mode() == Mode::Split;
    m_upper->setTitle(split ? u"待拆分的商品"_s : u"待组装后的商品"_s);
    m_lower->setTitle(split ? u"待拆分后的商品"_s : u"要组装的商品"_s);
}

void SplitAssemblyWindow::newBill()
{
    BillLinesWindow::newBill();
    m_upper->reset();
    m_lower->reset();
}

void SplitAssemblyWindow::save()
{
    Database &db = Database::shared();
    const bool split = mode() == Mode::Split;
    Document doc;
    doc.kind = split ? Document::Kind::Split : Document::Kind::Assembly;
    doc.number = m_number->text().trimmed();
    doc.numberTyped = doc.number != m_proposed;
    doc.date = QDateTime(m_date->date(), QTime::currentTime());
    // The operator who saves it, like every other document.
    doc.operatorId = Session::operatorId();
    doc.remark = m_remark->text().trimmed();
    doc.lines = BillEntry::documentLines(*m_lines);
    const BillEntry::Line upper = m_upper->line();
    const auto head = m_upper->enteredGoods();
    doc.head = BillEntry::documentLine(upper);
    // When the upper panel found goods, their id replaces whatever id its line carries.
    if (head)
        doc.head->goodsId = head->id;

    // A refusal about the head goods is tied to the upper panel's code box.
    if (showRefusal(this, DocumentPosting::refusal(db, doc),
                    {{DocumentPosting::Field::Number, m_number},
                     {DocumentPosting::Field::HeadGoods, m_upper->codeEdit()}}))
        return;
    m_number->setText(DocumentPosting::post(db, doc));

    // Printing is offered before newBill, so the report still reads this bill and the upper
    // panel's line.
    offerPrint(u"数据保存完成,是否打印？"_s);
    newBill();
}

PrintTemplate SplitAssemblyWindow::report() const
{
    PrintTemplate report = linesReport(Template);
    const BillEntry::Line upper = m_upper->line();
    TemplateVariables v;
    v.set(u"单据编号"_s, m_number->text());
    v.set(u"单据名称"_s, u"拆分组装单"_s);
    v.set(u"单据日期"_s, m_date->date().toString(u"yyyy-MM-dd"_s));
    v.set(u"操作员"_s, Session::operatorId());
    v.set(u"备注"_s, m_remark->text());
    // The head goods fields below come from the upper panel, labelled as the goods split or the
    // goods assembled depending on the mode.
    v.set(u"操作类型"_s, mode() == Mode::Split ? u"被拆分商品"_s : u"组装成商品"_s);
    v.set(u"编号"_s, upper.goodsId);
    v.set(u"品名"_s, upper.goodsName);
    v.set(u"单位"_s, upper.unit);
    v.set(u"参考价"_s, upper.referencePrice);
    v.set(u"折扣"_s, upper.rebate);
    v.set(u"单价"_s, upper.unitPrice);
    v.set(u"金额"_s, upper.amount);
    v.set(u"数量"_s, upper.quantity);
    report.setVariables(v);
    return report;
}

} // namespace smpos

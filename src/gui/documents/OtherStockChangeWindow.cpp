/*
 * Enters a stock change bill made of a type from the stock change type list, goods lines taken
 * through a GoodsEntryPanel, and a remark. The constructor builds the toolbar, head and entry
 * panel, then loads the types and starts a new bill. save turns the widgets into a Document, asks
 * DocumentPosting for a refusal, posts it and offers printing. report fills the print template
 * from the same widgets. The chosen type's direction, stored as the combo's data, selects the
 * document kind through Document::stockChangeKind.
 */
#include "gui/documents/OtherStockChangeWindow.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/documents/Document.h"
#include "core/documents/DocumentPosting.h"
#include "core/grid/LineTable.h"
#include "core/masterdata/TypeList.h"
#include "core/text/ChineseMoney.h"
#include "gui/base/Prompt.h"
#include "gui/base/RefusalPrompt.h"
#include "gui/bills/BillControls.h"
#include "gui/bills/GoodsEntryPanel.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/grid/DataGrid.h"
#include "gui/templates/PrintTemplate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
using namespace BillControls;

const QString Template = u"otherchangerpt"_s;

// Bill numbers are proposed as for the StockIn kind, and the grid uses the shared stock columns.
BillLinesWindow::Lines linesOf()
{
    BillLinesWindow::Lines lines;
    lines.numberKind = Document::Kind::StockIn;
    lines.columns = BillLinesWindow::stockColumns();
    return lines;
}
} // namespace

OtherStockChangeWindow::OtherStockChangeWindow(QWidget *parent) : BillLinesWindow(linesOf(), parent)
{
    setObjectName(u"TQtStroageBDFrm"_s);
    setWindowTitle(u"其它库存变动"_s);

    QHBoxLayout *bar = toolBar(this, {
        {u"ToolButton1"_s, u"保存单据"_s, [this] { save(); }},
        {u"ToolButton2"_s, u"打印单据"_s, [this] { print(); }},
        {u"ToolButton3"_s, u"返回系统"_s, {}},
    });

    auto *head = new QGroupBox(u"业务单据头"_s, this);
    // The document is dated when it is saved; a day picked here would be
    // printed on a bill that the books date otherwise.
    m_date->setReadOnly(true);
    m_date->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_date->setFocusPolicy(Qt::NoFocus);
    // Each item carries its type's direction as data, which save converts into the document kind.
    m_types = new QComboBox(head);
    m_types->setObjectName(u"ComboBox2"_s);
    m_types->setMinimumWidth(140);
    auto *headFields = new QHBoxLayout(head);
    const std::pair<QString, QWidget *> headCells[] = {
        {u"单据编号："_s, m_number}, {u"日    期："_s, m_date}, {u"变动类型："_s, m_types}};
    for (const auto &[caption, edit] : headCells) {
        auto *label = new QLabel(caption, head);
        label->setBuddy(edit);
        headFields->addWidget(label);
        headFields->addWidget(edit, 1);
    }

    // The same caption whichever way the goods go.
    GoodsEntryPanel::Options entry;
    entry.referenceCaption = u"原    价："_s;
    m_entry = new GoodsEntryPanel(u"添加出库商品"_s, entry, this);
    setLinePanel(m_entry, u"BitBtn1"_s, u"BitBtn2"_s);
    moveOnEnter({m_number, m_types, m_remark->lineEdit()});
    // Tab runs through the head boxes, then the entry panel's own order, then the grid, and ends
    // at the remark.
    setFocusOrder(QList<QWidget *>{m_number, m_types} + m_entry->focusOrder() +
                  QList<QWidget *>{m_grid->view(), m_remark->lineEdit()});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(head);
    layout->addWidget(m_entry);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_remark);
    resize(900, 620);

    // Types are loaded before newBill so that the new bill starts with the first type already
    // selected.
    Prompt::guard(this, [this] {
        loadTypes();
        newBill();
    });
    m_entry->codeEdit()->setFocus();
}

void OtherStockChangeWindow::loadTypes()
{
    for (const TypeList::Entry &type :
         TypeList(Database::shared(), TypeList::Kind::StockChangeTypes).all())
        m_types->addItem(type.name, type.direction);
    // An empty type list leaves no selection, and save then sends an empty type name.
    m_types->setCurrentIndex(m_types->count() > 0 ? 0 : -1);
}

void OtherStockChangeWindow::save()
{
    Document doc;
    // The kind comes from the direction string of the selected type; with no type selected, that
    // string is empty.
    doc.kind = Document::stockChangeKind(m_types->currentData().toString());
    // Without a type the posting refuses the bill before it writes anything.
    doc.typeName = m_types->currentIndex() >= 0 ? m_types->currentText() : QString();
    doc.number = m_number->text().trimmed();
    // A number left as proposed counts as not typed by the user.
    doc.numberTyped = doc.number != m_proposed;
    // Dated at the moment of saving, matching the read-only date box.
    doc.date = QDateTime::currentDateTime();
    doc.operatorId = Session::operatorId();
    doc.remark = m_remark->text().trimmed();
    doc.lines = BillEntry::documentLines(*m_lines);

    Database &db = Database::shared();
    // save stops whenever a refusal is shown; a refusal on the number field is tied to the number
    // box.
    if (showRefusal(this, DocumentPosting::refusal(db, doc),
                    {{DocumentPosting::Field::Number, m_number}}))
        return;
    // A proposed number that another till took meanwhile moves on to the
    // next; the bill shows and prints the one it was saved under.
    m_number->setText(DocumentPosting::post(db, doc));

    // The question comes before newBill, so a printed report still reads this bill's number, type
    // and lines.
    offerPrint(u"数据保存完成,是否打印？"_s);
    newBill();
}

PrintTemplate OtherStockChangeWindow::report() const
{
    PrintTemplate report = linesReport(Template);
    TemplateVariables v;
    v.set(u"单据编号"_s, m_number->text());
    v.set(u"变动类型"_s, m_types->currentText());
    v.set(u"开单日期"_s, m_date->date().toString(u"yyyy-MM-dd"_s));
    v.set(u"操作员"_s, Session::operatorId());
    // The amount in words is the sum of the totalmoney column of the lines.
    v.set(u"大写合计"_s, ChineseMoney::capitals(m_lines->sum(u"totalmoney"_s)));
    v.set(u"备注信息"_s, m_remark->text());
    report.setVariables(v);
    return report;
}

} // namespace smpos

/*
 * Shows one TypeList kind in a ListWindow. Local helpers choose the columns, object name and
 * caption from the kind, before the base class is built. Edit and delete first ask TypeList
 * whether the entry may be changed. Delete then asks a question only when the kind has one.
 */
#include "gui/masterdata/TypeListWindow.h"

#include "core/data/Database.h"
#include "gui/masterdata/TypeEditor.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

using Kind = TypeList::Kind;

// Each set starts with a key column given false in the fifth slot, and puts the record-count
// footer on the name column.
QList<GridColumn> columnsOf(Kind kind)
{
    const GridColumn::Footer count = GridColumn::Footer::count(u"共有记录：0条"_s);
    switch (kind) {
    case Kind::PaymentModes:
        return {{u"pmid"_s, u"编号"_s, {}, {}, false},
                {u"paymode"_s, u"付款方式"_s, {}, count, true, 240}};
    case Kind::IncomeExpenseTypes:
        return {{u"categoryid"_s, u"编号"_s, {}, {}, false},
                {u"category"_s, u"类别名称"_s, {}, count, true, 180},
                {u"inout"_s, u"收入/支出"_s, {}, {}, true, 90},
                {u"remark"_s, u"备注信息"_s, {}, {}, true, 240}};
    case Kind::StockChangeTypes:
        return {{u"categoryid"_s, u"编号"_s, {}, {}, false},
                {u"category"_s, u"类别名称"_s, {}, count, true, 180},
                {u"inout"_s, u"出库/入库"_s, {}, {}, true, 90}};
    }
    // Reached only for a value outside the three cases, which gets no columns.
    return {};
}

QString objectNameOf(Kind kind)
{
    switch (kind) {
    case Kind::PaymentModes:
        return u"TPayModeFrm"_s;
    case Kind::IncomeExpenseTypes:
        return u"TInOutTypeFrm"_s;
    case Kind::StockChangeTypes:
        return u"TStorageChangeTypeFrm"_s;
    }
    return {};
}

QString captionOf(Kind kind)
{
    switch (kind) {
    case Kind::PaymentModes:
        return u"付款方式"_s;
    case Kind::IncomeExpenseTypes:
        return u"收支类型"_s;
    case Kind::StockChangeTypes:
        return u"库存变动类型管理"_s;
    }
    return {};
}

} // namespace

// The helpers run in the initializer list because the base needs its configuration before m_kind
// exists.
TypeListWindow::TypeListWindow(TypeList::Kind kind, QWidget *parent)
    : ListWindow({objectNameOf(kind), captionOf(kind), TypeList::keyField(kind), columnsOf(kind)},
                 parent),
      m_kind(kind)
{
    for (Tool tool : {Tool::Add, Tool::Edit, Tool::Delete, Tool::Close})
        addTool(tool);
    // Payment modes get the narrower window, 420 wide instead of 600, and are the only kind that
    // calls start with false.
    resize(kind == Kind::PaymentModes ? 420 : 600, 440);
    start(kind != Kind::PaymentModes);
}

RecordSet TypeListWindow::rows(const QString &)
{
    // The search text is ignored; every entry of the kind is returned.
    return TypeList(Database::shared(), m_kind).rows();
}

void TypeListWindow::addRow()
{
    TypeEditor editor(m_kind, EditMode::Add, QString(), this);
    openEditor(editor);
}

void TypeListWindow::editRow(const QString &key)
{
    // A built-in payment mode is refused before the editor opens.
    if (refused(TypeList(Database::shared(), m_kind).checkEdit(key)))
        return;
    TypeEditor editor(m_kind, EditMode::Edit, key, this);
    openEditor(editor);
}

void TypeListWindow::removeRow(const QString &key)
{
    // The removal check comes first, so a refused entry never reaches the question.
    TypeList list(Database::shared(), m_kind);
    if (refused(list.checkRemove(key)))
        return;
    // A kind with an empty question is removed without asking; otherwise No is the default answer.
    if (const QString question = TypeList::removeQuestion(m_kind);
        !question.isEmpty() && !Prompt::ask(this, question, Prompt::Answer::No))
        return;
    // The requery after remove drops the deleted row from the grid.
    list.remove(key);
    requery();
}

} // namespace smpos

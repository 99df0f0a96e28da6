/*
 * Edits one entry of a TypeList: a payment mode, an income/expense type or a stock change type.
 * The kind decides which inputs exist, and the inputs a kind does not use stay null. load, store
 * and prepareNext test for null before touching them. store fills only the fields that exist for
 * the kind and saves through TypeList with the editor's mode.
 */
#include "gui/masterdata/TypeEditor.h"

#include "core/data/Database.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

using Kind = TypeList::Kind;

TypeEditor::TypeEditor(TypeList::Kind kind, EditMode mode, const QString &id, QWidget *parent)
    : RecordEditor(mode, parent), m_kind(kind), m_id(id)
{
    auto *form = new QFormLayout;
    // Each of the three kinds sets m_name. Payment modes leave m_direction and m_remark null, and
    // stock change types leave only m_remark null.
    switch (kind) {
    case Kind::PaymentModes:
        setObjectName(u"TEdtPayMdFrm"_s);
        setWindowTitle(u"付款方式编辑"_s);
        m_name = addInput(form, u"LabeledEdit1"_s, u"付款方式："_s, new QLineEdit);
        break;
    case Kind::IncomeExpenseTypes:
    case Kind::StockChangeTypes: {
        const bool money = kind == Kind::IncomeExpenseTypes;
        setObjectName(money ? u"TEditInOutFrm"_s : u"TEditStgCngTpFrm"_s);
        setWindowTitle(money ? u"收支类型编辑"_s : u"库存变动类型编辑"_s);
        m_name = addInput(form, u"Edit1"_s, u"类别名称："_s, new QLineEdit);
        m_direction = addInput(form, u"ComboBox1"_s, money ? u"收支类型："_s : u"变动类型："_s,
                               new QComboBox);
        // TypeList supplies the direction choices for the kind; a new entry starts on the first
        // choice.
        m_direction->addItems(TypeList::directions(kind));
        m_direction->setCurrentIndex(0);
        if (money)
            m_remark = addInput(form, u"Edit2"_s, u"备注信息："_s, new QLineEdit);
        break;
    }
    }
    // m_name is used here, outside the switch, so the switch must have set it for the kind.
    m_name->setMinimumWidth(220);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttonRow({saveButton(), cancelButton()}));

    // Links TypeList::Field::Name to the name input for the base editor.
    setFocusFor(TypeList::Field::Name, m_name);
    if (!isAdding())
        load();
}

void TypeEditor::load()
{
    const auto entry = TypeList(Database::shared(), m_kind).read(m_id);
    if (!entry)
        return;
    m_name->setText(entry->name);
    // A direction that is not one of the choices shows none.
    if (m_direction)
        m_direction->setCurrentIndex(m_direction->findText(entry->direction));
    if (m_remark)
        m_remark->setText(entry->remark);
}

bool TypeEditor::store()
{
    // Fields that the kind has no input for keep their default values in the Entry.
    TypeList::Entry input;
    input.id = m_id;
    input.name = m_name->text();
    if (m_direction)
        input.direction = m_direction->currentText();
    if (m_remark)
        input.remark = m_remark->text();
    // store reports success only when refused returns false for the result of save.
    return !refused(TypeList(Database::shared(), m_kind).save(mode(), input));
}

void TypeEditor::prepareNext()
{
    clearInputs(this);
    m_name->setFocus();
}

QString TypeEditor::savedMessage() const
{
    // The mode is the only thing that decides which message is shown.
    return isAdding() ? QString() : u"操作完成！"_s;
}

} // namespace smpos

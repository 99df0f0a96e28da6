/*
 * A RecordEditor for one client type's name. The constructor builds the single field and, in edit
 * mode, loads the stored name. The base editor then calls store to save, prepareNext to ready the
 * form for another add, and savedMessage for the confirmation.
 */
#include "gui/masterdata/ClientTypeEditor.h"

#include "core/data/Database.h"
#include "core/masterdata/ClientTypes.h"
#include "gui/controls/LabeledEdit.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

ClientTypeEditor::ClientTypeEditor(EditMode mode, const QString &typeId, QWidget *parent)
    : RecordEditor(mode, parent), m_typeId(typeId),
      m_name(new LabeledEdit(u"请输入客户类型名称："_s, this, LabeledEdit::LabelPosition::Above))
{
    setObjectName(u"TEditCltTypeFrm"_s);
    setWindowTitle(u"客户类型编辑"_s);
    m_name->setObjectName(u"LabeledEdit1"_s);
    moveOnEnter({m_name->lineEdit()});
    setFocusFor(ClientTypes::Field::Name, m_name);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_name);
    layout->addStretch(1);
    layout->addLayout(buttonRow({saveButton(), cancelButton()}));
    resize(340, 140);

    if (!isAdding()) {
        // An id that reads back nothing leaves the field empty.
        if (const auto type = ClientTypes(Database::shared()).read(m_typeId))
            m_name->setText(type->name);
    }
}

bool ClientTypeEditor::store()
{
    // Succeeds exactly when refused finds nothing wrong in save's result; in add mode m_typeId is
    // the empty id.
    return !refused(ClientTypes(Database::shared()).save(mode(), {m_typeId, m_name->text()}));
}

void ClientTypeEditor::prepareNext()
{
    // Clears the field and refocuses it, so the next name can be typed at once.
    m_name->clear();
    m_name->setFocus();
}

// Adding many types in a row goes without a message each time.
QString ClientTypeEditor::savedMessage() const
{
    return isAdding() ? QString() : RecordEditor::savedMessage();
}

} // namespace smpos

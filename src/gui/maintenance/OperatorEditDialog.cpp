/*
 * Builds the operator form and saves it through Operators. The form has five labeled inputs, a
 * remark box, save and cancel buttons, and a rights tree beside them. The constructor first copies
 * the caller's rights tree; in Edit mode, load() then overwrites the inputs and the rights from
 * the stored row. save() passes every input to Operators::save, and showRefusal ties a refusal to
 * the edit of the field it names. After a successful save, Add mode clears the form for the next
 * operator, and Edit mode closes once the confirmation has been shown.
 */
#include "gui/maintenance/OperatorEditDialog.h"

#include "core/app/Operators.h"
#include "core/data/Database.h"
#include "gui/base/Prompt.h"
#include "gui/base/RefusalPrompt.h"
#include "gui/controls/CheckTree.h"
#include "gui/controls/LabeledEdit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// A fixed value: no focus, no typing, drawn like the window behind it.
void makeReadOnly(LabeledEdit *edit)
{
    edit->setReadOnly(true);
    edit->setDisableFocus(true);
    QPalette palette = edit->lineEdit()->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->lineEdit()->setPalette(palette);
}
} // namespace

OperatorEditDialog::OperatorEditDialog(Mode mode, const QString &operatorId,
                                       const CheckTree &rights, QWidget *parent)
    : BaseForm(parent), m_id(new LabeledEdit(u"操作员编号："_s, this)),
      m_name(new LabeledEdit(u"操作员名称："_s, this)),
      m_password(new LabeledEdit(u"操作员密码："_s, this)),
      m_confirmation(new LabeledEdit(u"密码确认："_s, this)),
      m_phone(new LabeledEdit(u"联系电话："_s, this)), m_remark(new QPlainTextEdit(this)),
      m_rightsGroup(new QGroupBox(u"操作员权限"_s, this)), m_rights(new CheckTree(m_rightsGroup)),
      m_save(new QPushButton(u"确定"_s, this)), m_cancel(new QPushButton(u"取消"_s, this)),
      m_mode(mode), m_operatorId(operatorId)
{
    setObjectName(u"TAddOperFrm"_s);
    setWindowTitle(u"添加操作员"_s);
    m_id->setObjectName(u"VelLabeledEdit1"_s);
    m_name->setObjectName(u"VelLabeledEdit2"_s);
    m_password->setObjectName(u"VelLabeledEdit3"_s);
    m_confirmation->setObjectName(u"VelLabeledEdit4"_s);
    m_phone->setObjectName(u"VelLabeledEdit5"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_confirmation->setEchoMode(QLineEdit::Password);
    m_remark->setObjectName(u"Memo1"_s);
    m_rightsGroup->setObjectName(u"GroupBox1"_s);
    m_rights->setObjectName(u"CT_Rights"_s);
    m_save->setObjectName(u"BitBtn1"_s);
    m_cancel->setObjectName(u"BitBtn2"_s);

    auto *layout = new QHBoxLayout(this);
    auto *inputs = new QVBoxLayout;
    for (LabeledEdit *edit : {m_id, m_name, m_password, m_confirmation, m_phone})
        inputs->addWidget(edit);
    LabeledEdit::alignCaptions({m_id, m_name, m_password, m_confirmation, m_phone});
    inputs->addWidget(new QLabel(u"备注信息："_s, this));
    inputs->addWidget(m_remark, 1);
    QHBoxLayout *buttons = buttonRow({m_save, m_cancel});
    inputs->addLayout(buttons);
    layout->addLayout(inputs, 1);
    auto *group = new QVBoxLayout(m_rightsGroup);
    group->addWidget(m_rights);
    layout->addWidget(m_rightsGroup, 1);

    moveOnEnter({m_id->lineEdit(), m_name->lineEdit(), m_password->lineEdit(),
                 m_confirmation->lineEdit(), m_phone->lineEdit()});
    connect(m_save, &QPushButton::clicked, this, &OperatorEditDialog::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The copy happens before load(). In Edit mode the stored rights then replace these marks,
    // while in Add mode the marks stay as the preset.
    m_rights->copyFrom(rights);
    if (mode == Edit)
        load();
}

void OperatorEditDialog::load()
{
    m_id->setText(m_operatorId);
    makeReadOnly(m_id);
    // Besides the id, the administrator's name box and the rights tree are also made read-only;
    // phone, remark and password stay editable.
    const bool admin = Operators::isAdministrator(m_operatorId);
    if (admin)
        makeReadOnly(m_name);
    const auto record = Operators(Database::shared()).read(m_operatorId);
    // A missing row gives a default Record, so the form is filled from that empty record instead
    // of stopping.
    const Operators::Record row = record.value_or(Operators::Record{});
    m_name->setText(row.name);
    m_phone->setText(row.tel);
    m_remark->setPlainText(row.remark);
    // The password boxes stay empty: only a hash is stored, and leaving both
    // empty keeps it.
    m_rights->setRights(row.rights);
    m_rights->setReadOnly(admin);
}

void OperatorEditDialog::save()
{
    const auto mode = m_mode == Edit ? Operators::EditMode::Edit : Operators::EditMode::Add;
    const Operators::Input input{
        m_id->text(),       m_name->text(),         m_phone->text(),      m_remark->toPlainText(),
        m_password->text(), m_confirmation->text(), m_rights->getRights()};
    // If the guarded lambda does not run to its end, refused stays true and nothing below it
    // happens.
    bool refused = true;
    Prompt::guard(this, [&] {
        // showRefusal gets the outcome of the save plus a map from each refusable field to its
        // edit. Its true result means the save was refused.
        refused = showRefusal(this, Operators(Database::shared()).save(mode, input),
                              {{Operators::Field::Id, m_id},
                               {Operators::Field::Name, m_name},
                               {Operators::Field::Password, m_password}});
    });
    if (refused)
        return;
    if (mode == Operators::EditMode::Add) {
        // Ready for the next operator; the tree keeps its marks.
        clearInputs(this);
        m_id->setFocus();
    }
    // saved is emitted before the confirmation, so the list window's connected requery has already
    // refilled its grid when the message appears.
    emit saved();
    Prompt::information(this, u"操作完成！"_s);
    // Only Edit mode closes here; Add mode keeps the emptied form open for the next operator.
    if (mode == Operators::EditMode::Edit)
        accept();
}

} // namespace smpos

/*
 * A dialog that adds or edits one operator. The constructor lays out five labelled edits, a memo
 * and a rights tree copied from the caller's tree; in edit mode, load then fills them from the
 * stored row. The OK click gathers every field and the tree's rights into an Operators::Input and
 * passes it to Operators::save. A refusal is shown against the matching edit, and nothing else
 * happens. After a save the dialog emits saved. In add mode it then clears and stays open; in edit
 * mode it closes with accept.
 */
#include "app/OperatorEditDialog.h"
#include "app/OperatorRefusal.h"

#include "app/CheckTree.h"
#include "app/Operators.h"
#include "app/Prompt.h"
#include "controls/LabeledEdit.h"
#include "data/Database.h"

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

OperatorEditDialog::OperatorEditDialog(int mode, const QString &operatorId, const CheckTree &rights,
                         QWidget *parent)
    : BaseForm(parent), VelLabeledEdit1(new LabeledEdit(u"操作员编号："_s, this)),
      VelLabeledEdit2(new LabeledEdit(u"操作员名称："_s, this)),
      VelLabeledEdit3(new LabeledEdit(u"操作员密码："_s, this)),
      VelLabeledEdit4(new LabeledEdit(u"密码确认："_s, this)),
      VelLabeledEdit5(new LabeledEdit(u"联系电话："_s, this)), Memo1(new QPlainTextEdit(this)),
      GroupBox1(new QGroupBox(u"操作员权限"_s, this)), CT_Rights(new CheckTree(GroupBox1)),
      BitBtn1(new QPushButton(u"确定"_s, this)), BitBtn2(new QPushButton(u"取消"_s, this)),
      m_operatorId(operatorId)
{
    setObjectName(u"TAddOperFrm"_s);
    setWindowTitle(u"添加操作员"_s);
    // The mode is kept in the form's tag. BitBtn1Click reads it back from there to choose Add or
    // Edit.
    setTag(mode);
    VelLabeledEdit1->setObjectName(u"VelLabeledEdit1"_s);
    VelLabeledEdit2->setObjectName(u"VelLabeledEdit2"_s);
    VelLabeledEdit3->setObjectName(u"VelLabeledEdit3"_s);
    VelLabeledEdit4->setObjectName(u"VelLabeledEdit4"_s);
    VelLabeledEdit5->setObjectName(u"VelLabeledEdit5"_s);
    VelLabeledEdit3->setEchoMode(QLineEdit::Password);
    VelLabeledEdit4->setEchoMode(QLineEdit::Password);
    Memo1->setObjectName(u"Memo1"_s);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    CT_Rights->setObjectName(u"CT_Rights"_s);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn2->setObjectName(u"BitBtn2"_s);

    auto *layout = new QHBoxLayout(this);
    auto *inputs = new QVBoxLayout;
    for (LabeledEdit *edit :
         {VelLabeledEdit1, VelLabeledEdit2, VelLabeledEdit3, VelLabeledEdit4, VelLabeledEdit5})
        inputs->addWidget(edit);
    inputs->addWidget(new QLabel(u"备注信息："_s, this));
    inputs->addWidget(Memo1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    inputs->addLayout(buttons);
    layout->addLayout(inputs, 1);
    auto *group = new QVBoxLayout(GroupBox1);
    group->addWidget(CT_Rights);
    layout->addWidget(GroupBox1, 1);

    moveOnEnter({VelLabeledEdit1->lineEdit(), VelLabeledEdit2->lineEdit(),
                 VelLabeledEdit3->lineEdit(), VelLabeledEdit4->lineEdit(),
                 VelLabeledEdit5->lineEdit()});
    connect(BitBtn1, &QPushButton::clicked, this, &OperatorEditDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // The copy comes first so that, in edit mode, load's setRights replaces these marks with the
    // stored operator's.
    CT_Rights->copyFrom(rights);
    if (mode == Edit)
        load();
}

void OperatorEditDialog::load()
{
    VelLabeledEdit1->setText(m_operatorId);
    makeReadOnly(VelLabeledEdit1);
    // The administrator's name edit is made read-only here, and his rights tree is locked at the
    // end of load.
    const bool admin = Operators::isAdministrator(m_operatorId);
    if (admin)
        makeReadOnly(VelLabeledEdit2);
    const auto record = Operators(Database::shared()).read(m_operatorId);
    // A missing row falls back to a default-constructed Record instead of stopping the load.
    const Operators::Record row = record.value_or(Operators::Record{});
    VelLabeledEdit2->setText(row.name);
    VelLabeledEdit5->setText(row.tel);
    Memo1->setPlainText(row.remark);
    // The password boxes stay empty: only a hash is stored, and leaving both
    // empty keeps it.
    CT_Rights->setRights(row.rights);
    CT_Rights->setReadOnly(admin);
}

void OperatorEditDialog::BitBtn1Click()
{
    const auto mode = tag() == Edit ? Operators::EditMode::Edit : Operators::EditMode::Add;
    const Operators::Input input{VelLabeledEdit1->text(), VelLabeledEdit2->text(),
                                 VelLabeledEdit5->text(), Memo1->toPlainText(),
                                 VelLabeledEdit3->text(), VelLabeledEdit4->text(),
                                 CT_Rights->getRights()};
    // This stays true unless the guarded save runs to its end and showRefusal returns false. So a
    // save that does not finish leaves the dialog exactly as it was.
    bool refused = true;
    Prompt::guard(this, [&] {
        // Pairs each field that can be refused with the edit that shows it. The confirm box and
        // the rights tree have no entry.
        refused = showRefusal(this, Operators(Database::shared()).save(mode, input),
                              {{Operators::Field::Id, VelLabeledEdit1},
                               {Operators::Field::Name, VelLabeledEdit2},
                               {Operators::Field::Password, VelLabeledEdit3}});
    });
    if (refused)
        return;
    if (mode == Operators::EditMode::Add) {
        // Ready for the next operator; the tree keeps its marks.
        clearInputs(this);
        VelLabeledEdit1->setFocus();
    }
    // Emitted before the message box, so the list window refills its grid while the message is
    // still showing.
    emit saved();
    Prompt::information(this, u"操作完成！"_s);
    // Only edit mode closes, and only after the message. Add mode stays open for the next entry.
    if (mode == Operators::EditMode::Edit)
        accept();
}

} // namespace smpos

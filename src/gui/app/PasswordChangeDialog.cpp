/*
 * A dialog for changing a password, with three masked edits for the old password, the new one and
 * its confirmation. On OK it passes the three texts to Operators::changePassword for the given
 * operator; the one-argument constructor uses the logged-in operator instead. A refusal is shown
 * against the old or new password edit and keeps the dialog open. Otherwise the dialog closes with
 * accept.
 */
#include "app/PasswordChangeDialog.h"
#include "app/OperatorRefusal.h"

#include "app/Operators.h"
#include "app/Prompt.h"
#include "app/Session.h"
#include "controls/LabeledEdit.h"
#include "data/Database.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

// Delegates to the other constructor, so Session::operatorId is read once, when the dialog is
// made, and not again at OK.
PasswordChangeDialog::PasswordChangeDialog(QWidget *parent) : PasswordChangeDialog(Session::operatorId(), parent) {}

PasswordChangeDialog::PasswordChangeDialog(const QString &operatorId, QWidget *parent)
    : BaseForm(parent), LabeledEdit1(new LabeledEdit(u"原始密码："_s, this)),
      LabeledEdit2(new LabeledEdit(u"新 密 码："_s, this)),
      LabeledEdit3(new LabeledEdit(u"密码确认："_s, this)),
      BitBtn1(new QPushButton(u"确定"_s, this)), BitBtn2(new QPushButton(u"取消"_s, this)),
      m_operatorId(operatorId)
{
    setObjectName(u"TModPswFrm"_s);
    setWindowTitle(u"修改密码"_s);
    LabeledEdit1->setObjectName(u"LabeledEdit1"_s);
    LabeledEdit2->setObjectName(u"LabeledEdit2"_s);
    LabeledEdit3->setObjectName(u"LabeledEdit3"_s);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn2->setObjectName(u"BitBtn2"_s);

    auto *layout = new QVBoxLayout(this);
    for (LabeledEdit *edit : {LabeledEdit1, LabeledEdit2, LabeledEdit3}) {
        edit->setEchoMode(QLineEdit::Password);
        layout->addWidget(edit);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &PasswordChangeDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void PasswordChangeDialog::BitBtn1Click()
{
    // This stays true if the guarded call does not finish. So accept is reached only after a
    // change that ran to its end and was not refused.
    bool refused = true;
    Prompt::guard(this, [&] {
        refused = showRefusal(this,
                              Operators(Database::shared())
                                  .changePassword(m_operatorId, LabeledEdit1->text(),
                                                  LabeledEdit2->text(), LabeledEdit3->text()),
                              {{Operators::Field::OldPassword, LabeledEdit1},
                               {Operators::Field::NewPassword, LabeledEdit2}});
    });
    if (!refused)
        accept();
}

} // namespace smpos

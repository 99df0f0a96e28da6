/*
 * Lets an operator change his password, by default the session operator's. The three boxes go to
 * Operators::changePassword, a refusal is shown with focus on the old or new box, and only a
 * change that is not refused closes the dialog.
 */
#include "gui/session/PasswordChangeDialog.h"

#include "core/app/Operators.h"
#include "core/app/Session.h"
#include "core/data/Database.h"
#include "gui/base/Prompt.h"
#include "gui/base/RefusalPrompt.h"
#include "gui/controls/LabeledEdit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

// Delegates with the session's operator id, read once at construction.
PasswordChangeDialog::PasswordChangeDialog(QWidget *parent)
    : PasswordChangeDialog(Session::operatorId(), parent)
{
}

PasswordChangeDialog::PasswordChangeDialog(const QString &operatorId, QWidget *parent)
    : BaseForm(parent), m_oldPassword(new LabeledEdit(u"原始密码："_s, this)),
      m_newPassword(new LabeledEdit(u"新 密 码："_s, this)),
      m_confirmation(new LabeledEdit(u"密码确认："_s, this)),
      m_ok(new QPushButton(u"确定"_s, this)), m_cancel(new QPushButton(u"取消"_s, this)),
      m_operatorId(operatorId)
{
    setObjectName(u"TModPswFrm"_s);
    setWindowTitle(u"修改密码"_s);
    m_oldPassword->setObjectName(u"LabeledEdit1"_s);
    m_newPassword->setObjectName(u"LabeledEdit2"_s);
    m_confirmation->setObjectName(u"LabeledEdit3"_s);
    m_ok->setObjectName(u"BitBtn1"_s);
    m_cancel->setObjectName(u"BitBtn2"_s);

    auto *layout = new QVBoxLayout(this);
    for (LabeledEdit *edit : {m_oldPassword, m_newPassword, m_confirmation}) {
        edit->setEchoMode(QLineEdit::Password);
        layout->addWidget(edit);
    }
    LabeledEdit::alignCaptions({m_oldPassword, m_newPassword, m_confirmation});
    // Enter moves from box to box; only the button saves.
    moveOnEnter({m_oldPassword->lineEdit(), m_newPassword->lineEdit(), m_confirmation->lineEdit()});
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    QHBoxLayout *buttons = buttonRow({m_ok, m_cancel});
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &PasswordChangeDialog::changePassword);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PasswordChangeDialog::changePassword()
{
    // refused starts true, so a failure inside the guard keeps the dialog open.
    bool refused = true;
    Prompt::guard(this, [&] {
        // A refusal naming the confirmation, or any field other than old or new password, has no
        // input here, so focus stays where it was.
        refused = showRefusal(this,
                              Operators(Database::shared())
                                  .changePassword(m_operatorId, m_oldPassword->text(),
                                                  m_newPassword->text(), m_confirmation->text()),
                              {{Operators::Field::OldPassword, m_oldPassword},
                               {Operators::Field::NewPassword, m_newPassword}});
    });
    if (!refused)
        accept();
}

} // namespace smpos

/*
 * Shows the lock notice and a password box. done() intercepts every close: it checks the typed
 * password against the session's operator and closes only for an Accepted result with the right
 * password.
 */
#include "gui/session/LockScreenDialog.h"

#include "core/app/Operators.h"
#include "core/app/Session.h"
#include "core/data/Database.h"
#include "gui/base/Prompt.h"
#include "gui/controls/LabeledEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

LockScreenDialog::LockScreenDialog(QWidget *parent)
    : BaseForm(parent), m_notice(new QLabel(u"系统处于锁定状态!"_s, this)),
      m_password(new LabeledEdit(u"请输入密码："_s, this)),
      m_unlock(new QPushButton(u"解锁"_s, this))
{
    setObjectName(u"TLockSysFrm"_s);
    setWindowTitle(u"系统锁屏"_s);
    m_notice->setObjectName(u"Label1"_s);
    QFont big = m_notice->font();
    // The notice's point size is double that of the default font.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    m_notice->setFont(big);
    m_notice->setAlignment(Qt::AlignCenter);
    m_password->setObjectName(u"LabeledEdit1"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_unlock->setObjectName(u"BitBtn1"_s);
    m_unlock->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_notice);
    layout->addWidget(m_password);
    QHBoxLayout *buttons = buttonRow({m_unlock});
    layout->addLayout(buttons);

    connect(m_unlock, &QPushButton::clicked, this, &QDialog::accept);
}

void LockScreenDialog::done(int result)
{
    bool unlocked = false;
    // The password is checked before the result is looked at, so Esc with a wrong password also
    // shows the error. A failure inside the guard keeps the dialog open.
    if (!Prompt::guard(this, [&] {
            unlocked =
                Operators(Database::shared()).unlocks(Session::operatorId(), m_password->text());
        }))
        return;
    if (!unlocked) {
        Prompt::current().message(this, u"操作员密码输入不正确！"_s, u"注意"_s,
                                  Prompt::Icon::Error);
        return;
    }
    // A right password with any result other than Accepted leaves the dialog open without a
    // message.
    if (result == QDialog::Accepted)
        BaseForm::done(result);
}

} // namespace smpos

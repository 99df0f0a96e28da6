/*
 * A lock screen for the session's operator. It closes only when that operator's password is
 * entered and the unlock button is used, and a wrong password keeps it up with an error.
 */
#include "app/LockScreenDialog.h"

#include "app/Operators.h"
#include "app/Prompt.h"
#include "app/Session.h"
#include "controls/LabeledEdit.h"
#include "data/Database.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

LockScreenDialog::LockScreenDialog(QWidget *parent)
    : BaseForm(parent), Label1(new QLabel(u"系统处于锁定状态!"_s, this)),
      LabeledEdit1(new LabeledEdit(u"请输入密码："_s, this)),
      BitBtn1(new QPushButton(u"解锁"_s, this))
{
    setObjectName(u"TLockSysFrm"_s);
    setWindowTitle(u"系统锁屏"_s);
    Label1->setObjectName(u"Label1"_s);
    QFont big = Label1->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    Label1->setFont(big);
    Label1->setAlignment(Qt::AlignCenter);
    LabeledEdit1->setObjectName(u"LabeledEdit1"_s);
    LabeledEdit1->setEchoMode(QLineEdit::Password);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(LabeledEdit1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);

    // Accepting goes through done below, where the password is checked.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

// Every way of closing the dialog passes through done, including Escape and the window's close
// button, so the check below applies to all of them.
void LockScreenDialog::done(int result)
{
    bool unlocked = false;
    // If the check throws, guard reports the error and the dialog stays open.
    if (!Prompt::guard(this, [&] {
            unlocked =
                Operators(Database::shared()).unlocks(Session::operatorId(), LabeledEdit1->text());
        }))
        return;
    if (!unlocked) {
        Prompt::current().message(this, u"操作员密码输入不正确！"_s, u"注意"_s,
                                  Prompt::Icon::Error);
        return;
    }
    // A correct password with a reject result, such as Escape, still leaves the dialog open; only
    // the unlock button closes it.
    if (result == QDialog::Accepted)
        BaseForm::done(result);
}

} // namespace smpos

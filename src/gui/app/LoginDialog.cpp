/*
 * Lets an operator log in. The constructor fills the combo box with the active operators from the
 * database. The login button passes the chosen entry and the typed password to Operators::login. A
 * refusal is shown through showRefusal and keeps the dialog open, while success accepts it.
 */
#include "app/LoginDialog.h"
#include "app/OperatorRefusal.h"

#include "app/Operators.h"
#include "app/Prompt.h"
#include "data/Database.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

LoginDialog::LoginDialog(QWidget *parent)
    : BaseForm(parent), ComboBox1(new QComboBox(this)), Edit1(new QLineEdit(this)),
      BitBtn1(new QPushButton(u"登录"_s, this)), BitBtn2(new QPushButton(u"取消"_s, this))
{
    setObjectName(u"TLoginFrm"_s);
    setWindowTitle(u"操作员登录"_s);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->setEditable(false);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setEchoMode(QLineEdit::Password);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setDefault(true);
    BitBtn2->setObjectName(u"BitBtn2"_s);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(u"操作员名称："_s, ComboBox1);
    form->addRow(u"操作员密码："_s, Edit1);
    layout->addLayout(form);
    layout->addWidget(new QLabel(u"初始操作员：系统管理员，密码为空。"_s, this));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    setTabOrder(ComboBox1, Edit1);
    setTabOrder(Edit1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    // Enter in the combo box or the password edit moves focus on, and it reaches BitBtn1 after the
    // password.
    moveOnEnter({ComboBox1, Edit1});
    connect(BitBtn1, &QPushButton::clicked, this, &LoginDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    fillOperators();
}

void LoginDialog::fillOperators()
{
    // Each item's data holds the operator id and its text holds the name; the login handler reads
    // both back.
    ComboBox1->clear();
    // Without the list nobody can log in; "登录" then refuses.
    Prompt::guard(this, [this] {
        for (const Operators::Entry &entry : Operators(Database::shared()).activeOperators())
            ComboBox1->addItem(entry.name, entry.id);
    });
    // An empty list leaves no current item, so a login attempt then carries an empty id and name.
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
}

void LoginDialog::BitBtn1Click()
{
    // Built from the selected item's id data and its displayed name.
    const Operators::Entry entry{ComboBox1->currentData().toString(), ComboBox1->currentText()};
    // Starts as refused so that an exception caught by guard also keeps the dialog open.
    bool refused = true;
    Prompt::guard(this, [&] {
        // The field map lets showRefusal point a password refusal at Edit1.
        refused = showRefusal(this, Operators(Database::shared()).login(entry, Edit1->text()),
                              {{Operators::Field::Password, Edit1}});
    });
    if (refused)
        return;
    setWindowTitle(u"正在登录....."_s);
    accept();
}

} // namespace smpos

/*
 * Lists the active operators with their ids. On "登录", the chosen entry and the password go to
 * Operators::login. A refusal is shown with focus on the password box and keeps the dialog open;
 * only a login that is not refused closes it with Accepted.
 */
#include "gui/session/LoginDialog.h"

#include "core/app/Operators.h"
#include "core/data/Database.h"
#include "gui/base/Prompt.h"
#include "gui/base/RefusalPrompt.h"
#include "gui/controls/LabeledEdit.h"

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
    : BaseForm(parent), m_operator(new QComboBox(this)), m_password(new QLineEdit(this)),
      m_login(new QPushButton(u"登录"_s, this)), m_cancel(new QPushButton(u"取消"_s, this))
{
    setObjectName(u"TLoginFrm"_s);
    setWindowTitle(u"操作员登录"_s);
    m_operator->setObjectName(u"ComboBox1"_s);
    m_operator->setEditable(false);
    m_password->setObjectName(u"Edit1"_s);
    LabeledEdit::maskPassword(m_password);
    m_login->setObjectName(u"BitBtn1"_s);
    m_login->setDefault(true);
    m_cancel->setObjectName(u"BitBtn2"_s);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(u"操作员名称："_s, m_operator);
    form->addRow(u"操作员密码："_s, m_password);
    layout->addLayout(form);
    layout->addWidget(new QLabel(u"初始操作员：系统管理员，密码为空。"_s, this));
    QHBoxLayout *buttons = buttonRow({m_login, m_cancel});
    layout->addLayout(buttons);
    setTabOrder(m_operator, m_password);
    setTabOrder(m_password, m_login);
    setTabOrder(m_login, m_cancel);

    moveOnEnter({m_operator, m_password});
    connect(m_login, &QPushButton::clicked, this, &LoginDialog::logIn);
    // Cancel calls reject() directly, so no login runs.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    fillOperators();
}

void LoginDialog::fillOperators()
{
    m_operator->clear();
    // Without the list nobody can log in; "登录" then refuses.
    Prompt::guard(this, [this] {
        for (const Operators::Entry &entry : Operators(Database::shared()).activeOperators())
            m_operator->addItem(entry.name, entry.id);
    });
    // An empty list leaves no current item, so currentData() is invalid and logIn sends an empty
    // id.
    m_operator->setCurrentIndex(m_operator->count() > 0 ? 0 : -1);
}

void LoginDialog::logIn()
{
    // The id is the combo's data and the name is its shown text.
    const Operators::Entry entry{m_operator->currentData().toString(), m_operator->currentText()};
    // refused starts true, so a failure inside the guard counts as a refusal and the dialog stays
    // open.
    bool refused = true;
    Prompt::guard(this, [&] {
        refused = showRefusal(this, Operators(Database::shared()).login(entry, m_password->text()),
                              {{Operators::Field::Password, m_password}});
    });
    if (refused)
        return;
    setWindowTitle(u"正在登录....."_s);
    accept();
}

} // namespace smpos

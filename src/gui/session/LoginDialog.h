#pragma once

#include "gui/base/BaseForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace smpos {

// "操作员登录": asks for an active operator and his password. Accepted means
// the session now belongs to that operator; a cancelled or failed login keeps
// the previous one.
class LoginDialog : public BaseForm
{
    Q_OBJECT

public:
    explicit LoginDialog(QWidget *parent = nullptr);

private:
    QComboBox *m_operator;
    QLineEdit *m_password;
    QPushButton *m_login;
    QPushButton *m_cancel;

    void fillOperators();
    void logIn();
};

} // namespace smpos

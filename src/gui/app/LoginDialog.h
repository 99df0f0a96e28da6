#pragma once

#include "app/BaseForm.h"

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

    QComboBox *ComboBox1;
    QLineEdit *Edit1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

private:
    void fillOperators();
    void BitBtn1Click();
};

} // namespace smpos

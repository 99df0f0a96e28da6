#pragma once

#include "app/BaseForm.h"

class QPushButton;

namespace smpos {

class LabeledEdit;

// "修改密码": an operator changes his own password, proving the old one first.
class PasswordChangeDialog : public BaseForm
{
    Q_OBJECT

public:
    // For the logged-in operator.
    explicit PasswordChangeDialog(QWidget *parent = nullptr);
    PasswordChangeDialog(const QString &operatorId, QWidget *parent = nullptr);

    LabeledEdit *LabeledEdit1; // 原始密码
    LabeledEdit *LabeledEdit2; // 新 密 码
    LabeledEdit *LabeledEdit3; // 密码确认
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

private:
    void BitBtn1Click();

    QString m_operatorId;
};

} // namespace smpos

#pragma once

#include "gui/base/BaseForm.h"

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

private:
    LabeledEdit *m_oldPassword;  // 原始密码
    LabeledEdit *m_newPassword;  // 新 密 码
    LabeledEdit *m_confirmation; // 密码确认
    QPushButton *m_ok;
    QPushButton *m_cancel;

    void changePassword();

    QString m_operatorId;
};

} // namespace smpos

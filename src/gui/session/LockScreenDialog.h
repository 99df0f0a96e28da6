#pragma once

#include "gui/base/BaseForm.h"

class QLabel;
class QPushButton;

namespace smpos {

class LabeledEdit;

// "系统锁屏": locks the sale screen until the logged-in operator types his
// password and presses "解锁". The close box and Esc never unlock, even with
// the right password typed.
class LockScreenDialog : public BaseForm
{
    Q_OBJECT

public:
    explicit LockScreenDialog(QWidget *parent = nullptr);

    // Every way of closing ends here; only Accepted from "解锁" with the right
    // password gets through.
    void done(int result) override;

private:
    QLabel *m_notice;
    LabeledEdit *m_password;
    QPushButton *m_unlock;
};

} // namespace smpos

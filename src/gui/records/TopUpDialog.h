#pragma once

#include "gui/base/BaseForm.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace smpos {

class LabeledEdit;
class MoneyEdit;

// "会员充值": money put into a stored-value member's account. The member is
// looked up by Enter in his number (or picked with "...."), his fields and
// balance shown; "充值" (or Enter in the amount) writes the top-up with its
// points and level, tells the balances and closes.
class TopUpDialog : public BaseForm
{
    Q_OBJECT

public:
    explicit TopUpDialog(QWidget *parent = nullptr);

    // Enter in the member number: part of the number, name or short code.
    void lookUpMember();
    // "....": the client selection dialog with the typed text.
    void chooseMember();
    // "充值".
    void topUp();

private:
    // Shows the one member the text finds; several open the selection dialog.
    void showMember(const QString &text, bool exact);
    void pickAmong(const QString &text);
    void refuseMember(const QString &message);

    QLineEdit *m_member;     // EdtClt
    QToolButton *m_choose;   // SpeedButton1
    MoneyEdit *m_amount;     // ATCurrencyEdit1
    MoneyEdit *m_balance;    // ATCurrencyEdit2
    LabeledEdit *m_remark;   // VelLabeledEdit2
    QLineEdit *m_name;
    QLineEdit *m_level;
    QLineEdit *m_tel;
    QLineEdit *m_address;
    QPushButton *m_topUpButton;
    QPushButton *m_cancel;
};

} // namespace smpos

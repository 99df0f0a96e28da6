#pragma once

#include "core/documents/Debts.h"
#include "gui/base/BaseForm.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace smpos {

class MoneyEdit;

// "应收款冲减" / "应付款冲减": settles an amount on one open document. A
// larger amount settles what is open; the discount stays 0. Accepted once the
// settlement is saved; a refused one is shown with the database's text and
// the dialog stays open.
class DebtSettlementDialog : public BaseForm
{
    Q_OBJECT

public:
    using Side = Debts::Side;

    DebtSettlementDialog(Side side, const QString &transcode, const QString &partyId,
                         const QString &partyName, QWidget *parent = nullptr);

    Side side() const { return m_side; }
    MoneyEdit *amountEdit() const { return m_amount; }
    QDateEdit *dateEdit() const { return m_date; }

    // "确定".
    void settle();

private:
    QLineEdit *display(const QString &objectName, const QString &text);

    Side m_side;
    QString m_transcode;
    QString m_partyId;
    QGroupBox *m_documentBox; // "单据信息"
    QDateEdit *m_date;
    MoneyEdit *m_amount;
    MoneyEdit *m_discount; // hidden, stays 0
    MoneyEdit *m_change;   // hidden
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace smpos

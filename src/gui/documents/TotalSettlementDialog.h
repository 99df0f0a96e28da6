#pragma once

#include "core/documents/Debts.h"
#include "gui/base/BaseForm.h"

class QDateTimeEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace smpos {

class MoneyEdit;

// "汇总收款" / "汇总付款": finds a party by its whole id or name and spreads
// an amount over its open documents, oldest first. Accepted once saved; a
// refused save is shown with the database's text and nothing is written.
class TotalSettlementDialog : public BaseForm
{
    Q_OBJECT

public:
    using Side = Debts::Side;

    explicit TotalSettlementDialog(Side side, QWidget *parent = nullptr);

    Side side() const { return m_side; }
    QLineEdit *searchEdit() const { return m_search; }
    MoneyEdit *amountEdit() const { return m_amount; }
    QString partyId() const;
    double total() const;

    // "查找", also Enter in the search box.
    void find();
    // "确定".
    void settle();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Side m_side;
    QLineEdit *m_search;
    QPushButton *m_find;
    QGroupBox *m_partyBox;
    QLineEdit *m_partyId;
    QLineEdit *m_partyName;
    MoneyEdit *m_total;
    QDateTimeEdit *m_date;
    MoneyEdit *m_amount;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace smpos

#pragma once

#include "gui/base/BaseForm.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace smpos {

class MoneyEdit;

// Asks how much was received or paid when a bill is saved. The caller sets
// the amount due, shows it and, on OK, reads the
// amount paid; OK means paid in full or the rest booked as owed.
class SettlementDialog : public BaseForm
{
    Q_OBJECT

public:
    enum Direction
    {
        Receive, // the shop receives money (sales)
        Pay      // the shop pays (purchases)
    };
    Q_ENUM(Direction)

    explicit SettlementDialog(Direction direction, QWidget *parent = nullptr);

    void setAmountDue(double due);
    double amountPaid() const;
    bool restIsOwed() const;

    void settle();

protected:
    void showEvent(QShowEvent *event) override;

private:
    MoneyEdit *m_due;    // amount due
    MoneyEdit *m_paid;   // amount paid
    MoneyEdit *m_change; // change
    QCheckBox *m_restOwed;
    QPushButton *m_ok;
    QPushButton *m_cancel;

    void updateChange();

    Direction m_direction;
    QLabel *m_dueLabel;
    QLabel *m_paidLabel;
};

} // namespace smpos

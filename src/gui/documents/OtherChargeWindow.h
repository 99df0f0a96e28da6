#pragma once

#include "gui/base/BaseForm.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace smpos {

class MoneyEdit;

// "其它收入/支出": books one income or expense entry at a time; the window
// stays open for the next one.
class OtherChargeWindow : public BaseForm
{
    Q_OBJECT

public:
    explicit OtherChargeWindow(QWidget *parent = nullptr);

    QComboBox *itemBox() const { return m_items; }
    MoneyEdit *amountEdit() const { return m_amount; }
    QLineEdit *remarkEdit() const { return m_remark; }
    QDateEdit *dateEdit() const { return m_date; }

    // "保存".
    void save();

private:
    QDateEdit *m_date;
    QComboBox *m_items;
    MoneyEdit *m_amount;
    QLineEdit *m_remark;
    QPushButton *m_save;
    QPushButton *m_close;
};

} // namespace smpos

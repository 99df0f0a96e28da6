#pragma once

#include "core/documents/StockBill.h"

#include <QGroupBox>

class QLineEdit;
class QToolButton;

namespace smpos {

class BaseForm;
class MoneyEdit;
class NumberEdit;

// The goods entry panel of the other stock change and the split and assembly
// windows: code, name with the goods selection button, quantity, unit,
// reference price, discount, unit price and amount. Enter in the code finds
// the goods by number or barcode, or opens the goods selection with the typed
// text; the figures follow each other by the window's rules.
class StockEntryPanel : public QGroupBox
{
    Q_OBJECT

public:
    enum class Rules
    {
        // Other stock changes: every figure typed, the discount following the
        // unit price and the other way round.
        OtherChange,
        // Split and assembly: reference price and discount only shown.
        SplitAssembly,
    };

    // The given names of the panel's controls, in panel order.
    struct Names
    {
        QString code;
        QString name;
        QString quantity;
        QString unit;
        QString referencePrice;
        QString rebate;
        QString unitPrice;
        QString amount;
    };

    // Enter moves on from every input of the panel, as the form does it.
    StockEntryPanel(const QString &caption, const Names &names, Rules rules, BaseForm *form);

    // What the panel shows, texts as typed.
    StockBill::Entry entry() const;
    StockBill::Prices prices() const;

    // Enter in the code: fills the panel from the goods whose number or
    // barcode is the code, else lets the user choose one.
    void enterGoods();
    // The name box's button: the goods selection with an empty search.
    void chooseGoods();
    void showGoods(const StockBill::Goods &goods);
    // Code, name and unit emptied, quantity and discount 1, prices 0.
    void reset();

    QLineEdit *codeEdit() const { return m_code; }
    QLineEdit *nameEdit() const { return m_name; }
    // Where a window puts its add and delete buttons.
    void addButtons(const QList<QWidget *> &buttons);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(const QString &search);
    void follow(StockBill::Changed changed);
    void show(const StockBill::Prices &prices);

    Rules m_rules;
    QLineEdit *m_code;
    QLineEdit *m_name;
    QToolButton *m_nameButton;
    NumberEdit *m_quantity;
    QLineEdit *m_unit;
    MoneyEdit *m_referencePrice;
    NumberEdit *m_rebate;
    MoneyEdit *m_unitPrice;
    MoneyEdit *m_amount;
    // Set while the panel writes its own figures, so that they do not follow
    // each other round.
    bool m_following = false;
};

} // namespace smpos

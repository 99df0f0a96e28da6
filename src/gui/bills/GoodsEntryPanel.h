#pragma once

#include "core/documents/BillEntry.h"
#include "core/documents/BillGoods.h"
#include "core/documents/BillPrices.h"

#include <QGroupBox>
#include <QList>
#include <QString>

#include <optional>

class QComboBox;
class QLineEdit;

namespace smpos {

class BaseForm;
class MoneyEdit;
class NumberEdit;
class NumberEditBase;

// The goods-entry panel of every bill window: code, name with the goods
// selection button, quantity, unit, reference price, discount, unit price and
// amount, the wholesale bill's extra cells, and under them the window's add
// and delete buttons. Enter in the code looks the goods up the way the window
// needs, the name box's button opens the goods selection, and the figures
// follow the one the user types by the window's rule; the box being typed in
// keeps its text as typed.
class GoodsEntryPanel : public QGroupBox
{
    Q_OBJECT

public:
    // How Enter in the code box finds the goods.
    enum class Lookup
    {
        // Purchase and wholesale: the goods in use whose number, barcode or
        // name holds the typed text; none or several open the goods
        // selection with the text.
        Search,
        // Stock bills: the goods whose number or barcode is the code, stopped
        // goods too; none opens the goods selection with the code.
        Code,
    };

    enum class Cells
    {
        // Code, name, quantity, unit; reference price, discount, unit price, amount.
        Standard,
        // The wholesale bill's: 规格 beside the name, a hidden barcode,
        // and the price level box in place of the reference price's caption,
        // the reference price being the sale price of the chosen level.
        Wholesale,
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

        // Edit2, ButtonEdit2, VelNumEdit1, Edit3, ATCurrencyEdit1, VelNumEdit2,
        // ATCurrencyEdit2 and ATCurrencyEdit3: the one panel most windows have.
        static Names standard();
    };

    struct Options
    {
        Lookup lookup = Lookup::Code;
        BillPrices::Rule rule = BillPrices::Rule::StockChange;
        Cells cells = Cells::Standard;
        Names names = Names::standard();
        QString referenceCaption; // of the Standard cells
        int quantityDecimals = 1;
        int priceDecimals = 2;
    };

    // Enter moves on from every input of the panel, as the form does it.
    GoodsEntryPanel(const QString &caption, const Options &options, BaseForm *form);

    // Enter in the code: the goods the window's lookup finds, else the goods
    // selection with the typed text.
    void enterGoods();
    // The name box's button: the goods selection with an empty search.
    void chooseGoods();
    // The goods at quantity 1 with the reference price it brings; the focus
    // goes to the quantity.
    void showGoods(const BillGoods &goods);
    // Code, name and unit (and the wholesale cells) emptied, quantity 1, the
    // starting discount, prices 0.
    void reset();

    // The discount each goods starts with (the wholesale client's), shown at once.
    void setDiscount(double discount);

    // The wholesale price level, 0 = 售价1 .. 3 = 售价4; choosing one puts
    // the level's price of the goods shown into the reference price.
    int priceLevel() const;
    void setPriceLevel(int level);
    // The level the client buys at, leaving the reference price as it is.
    void presetPriceLevel(int level);

    BillPrices prices() const;
    // What the panel shows as a line, texts as typed.
    BillEntry::Line line() const;
    // The goods whose number is in the code box, among the goods the
    // window's lookup offers; a barcode does not count, as lines are written
    // under goods numbers.
    std::optional<BillGoods> enteredGoods() const;

    QLineEdit *codeEdit() const { return m_code; }
    QLineEdit *nameEdit() const { return m_name; }
    MoneyEdit *unitPriceEdit() const { return m_unitPrice; }
    // The panel's controls that take the focus, in reading order, buttons last.
    QList<QWidget *> focusOrder() const;
    // Where a window puts its add and delete buttons.
    void addButtons(const QList<QWidget *> &buttons);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(const QString &search);
    BillGoods::Scope scope() const;
    double referenceOf(const BillGoods &goods) const;
    void levelChosen();
    // The other figures after a change of the typed one.
    void follow(BillPrices::Changed changed, NumberEditBase *typed);
    void show(const BillPrices &prices);
    void placeCells();

    Options m_options;
    QLineEdit *m_code;
    QWidget *m_nameRow;
    QLineEdit *m_name;
    NumberEdit *m_quantity;
    QLineEdit *m_unit;
    MoneyEdit *m_referencePrice;
    NumberEdit *m_rebate;
    MoneyEdit *m_unitPrice;
    MoneyEdit *m_amount;
    QLineEdit *m_spec = nullptr;    // edtspec
    QLineEdit *m_barcode = nullptr; // edtbarcode, hidden
    QComboBox *m_level = nullptr;   // ComboBox3
    // The inputs that take the focus, in reading order, and the buttons under them.
    QList<QWidget *> m_inputs;
    QList<QWidget *> m_buttons;
    // The goods shown last, whose level prices and cost the panel keeps.
    std::optional<BillGoods> m_goods;
    double m_discount = 1;
    // Set while the panel writes its own figures, so that they do not follow
    // each other round.
    bool m_following = false;
    bool m_forwardingKey = false;
};

} // namespace smpos

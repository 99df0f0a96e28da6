/*
 * A goods-entry group box whose code box, name button and five figure boxes drive one another.
 * Enter in the code box reaches the panel's event filter, which finds the goods or opens the goods
 * selection; showGoods then fills the text boxes and seeds the figures through
 * StockBill::followChange. Each figure box's changed signal goes to follow, which has StockBill
 * recompute the other figures by the panel's Rules and writes them back. The m_following flag, set
 * by both follow and show, keeps those writes from starting follow again.
 */
#include "gui/documents/StockEntryPanel.h"

#include "core/data/Database.h"
#include "gui/base/BaseForm.h"
#include "gui/base/Prompt.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/controls/NumberEdit.h"
#include "gui/documents/StockWindowParts.h"
#include "gui/records/GoodsSelectionDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
using namespace StockWindowParts;
using Changed = StockBill::Changed;

// Quantities beyond this are typing slips, not stock.
constexpr double MaxQuantity = 99999999;
} // namespace

StockEntryPanel::StockEntryPanel(const QString &caption, const Names &names, Rules rules,
                                 BaseForm *form)
    : QGroupBox(caption, form), m_rules(rules)
{
    m_code = lineEdit(names.code, this);
    const ButtonEdit name = buttonEdit(names.name, this);
    m_name = name.edit;
    m_nameButton = name.button;
    // A negative quantity would turn the document's direction round.
    m_quantity = quantityEdit(names.quantity, 1, this);
    // Quantities run from 0 to MaxQuantity.
    m_quantity->setRange(0, MaxQuantity);
    m_unit = lineEdit(names.unit, this);
    m_unit->setEnabled(false);
    m_referencePrice = moneyEdit(names.referencePrice, this);
    m_rebate = quantityEdit(names.rebate, 2, this);
    // The discount is a fraction from 0 to 1, so 0.9 means ten percent off.
    m_rebate->setRange(0, 1);
    m_unitPrice = moneyEdit(names.unitPrice, this);
    m_amount = moneyEdit(names.amount, this);
    if (rules == Rules::SplitAssembly) {
        showOnly(m_referencePrice);
        showOnly(m_rebate);
    }

    auto *fields = new QGridLayout(this);
    const std::pair<QString, QWidget *> cells[] = {
        {u"编(条)码："_s, m_code},           {u"商品品名："_s, name.row},
        {u"数    量："_s, m_quantity},       {u"单    位："_s, m_unit},
        {u"原    价："_s, m_referencePrice}, {u"折    扣："_s, m_rebate},
        {u"折后单价："_s, m_unitPrice},      {u"合    计："_s, m_amount},
    };
    // Cells go four to a row, each label in an even column and its box in the odd column after it:
    // cell 5, the discount, lands in row 1, label column 2, box column 3.
    int cell = 0;
    for (const auto &[text, edit] : cells) {
        auto *label = new QLabel(text, this);
        label->setBuddy(edit);
        fields->addWidget(label, cell / 4, (cell % 4) * 2);
        fields->addWidget(edit, cell / 4, (cell % 4) * 2 + 1);
        ++cell;
    }
    // The name box takes the room a goods name needs.
    fields->setColumnStretch(3, 2);
    // Columns 1, 5 and 7 hold the other boxes (code and reference price, unit and unit price,
    // quantity and amount is not among them: quantity and discount share column 3 with the name).
    for (int column : {1, 5, 7})
        fields->setColumnStretch(column, 1);
    // Runs before the changed signals are connected below, so filling the start values calls no
    // follow.
    reset();

    // The form's filter moves on; the panel's own, installed after it, runs
    // first and does what Enter means in the code, unit price and amount.
    form->moveOnEnter({m_name, m_quantity, m_referencePrice, m_rebate, m_unitPrice, m_amount});
    for (QWidget *edit : {static_cast<QWidget *>(m_code), static_cast<QWidget *>(m_unitPrice),
                          static_cast<QWidget *>(m_amount)})
        edit->installEventFilter(this);

    connect(m_nameButton, &QToolButton::clicked, this,
            [this] { Prompt::guard(this, [this] { chooseGoods(); }); });
    // Each figure box is tied to its Changed tag, so follow knows which box was typed in.
    const std::pair<NumberEditBase *, Changed> figures[] = {
        {m_quantity, Changed::Quantity},
        {m_rebate, Changed::Rebate},
        {m_referencePrice, Changed::ReferencePrice},
        {m_unitPrice, Changed::UnitPrice},
        {m_amount, Changed::Amount},
    };
    for (const auto &[edit, changed] : figures)
        connect(edit, &NumberEditBase::changed, this, [this, changed] { follow(changed); });
}

void StockEntryPanel::addButtons(const QList<QWidget *> &buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget *button : buttons)
        row->addWidget(button);
    // The static cast holds only while the layout is the grid made in the constructor; row 2 lies
    // under the two field rows and spans all eight columns.
    static_cast<QGridLayout *>(layout())->addLayout(row, 2, 0, 1, 8);
}

StockBill::Prices StockEntryPanel::prices() const
{
    return {m_quantity->value(), m_referencePrice->value(), m_rebate->value(), m_unitPrice->value(),
            m_amount->value()};
}

// The braces follow Entry's member order, which is not the panel order: quantity comes after the
// unit price.
StockBill::Entry StockEntryPanel::entry() const
{
    const StockBill::Prices p = prices();
    return {m_code->text(), m_name->text(), m_unit->text(), p.referencePrice,
            p.rebate,       p.unitPrice,    p.quantity,     p.amount};
}

// The lookup uses the code as typed; only when it finds nothing does the selection open, searching
// for the trimmed text.
void StockEntryPanel::enterGoods()
{
    if (const auto goods = StockBill::findGoods(Database::shared(), m_code->text())) {
        showGoods(*goods);
        return;
    }
    choose(m_code->text().trimmed());
}

void StockEntryPanel::chooseGoods()
{
    choose(QString());
}

void StockEntryPanel::choose(const QString &search)
{
    GoodsSelectionDialog pick(window());
    pick.searchBox()->setText(search);
    // A cancelled selection leaves the panel as it was.
    if (Prompt::current().exec(pick) != QDialog::Accepted)
        return;
    // The chosen id goes into the code box and is looked up again for name, unit and price; if
    // that lookup finds nothing, only the code box has changed.
    m_code->setText(pick.value(u"goodsid"_s).toString());
    if (const auto goods = StockBill::findGoods(Database::shared(), m_code->text()))
        showGoods(*goods);
}

void StockEntryPanel::showGoods(const StockBill::Goods &goods)
{
    m_code->setText(goods.id);
    m_name->setText(goods.name);
    m_unit->setText(goods.unit);
    // The current discount is kept; quantity becomes 1 and the reference price the goods' in
    // price, and followChange derives unit price and amount as if the reference price had been
    // typed, whatever the panel's Rules.
    StockBill::Prices p = prices();
    p.quantity = 1;
    p.referencePrice = goods.inPrice;
    show(StockBill::followChange(p, Changed::ReferencePrice));
    // The quantity text is selected so that typing replaces it.
    m_quantity->setFocus();
    m_quantity->selectAll();
}

void StockEntryPanel::reset()
{
    m_code->clear();
    m_name->clear();
    m_unit->clear();
    show({});
}

void StockEntryPanel::follow(Changed changed)
{
    // Writes made by follow or show come back here through the changed signals and stop at once.
    if (m_following)
        return;
    // Rules pick the recomputation: followChange for other stock changes, followSplitChange for
    // split and assembly.
    const StockBill::Prices p = m_rules == Rules::OtherChange
                                    ? StockBill::followChange(prices(), changed)
                                    : StockBill::followSplitChange(prices(), changed);
    // The box being typed in keeps its text as typed.
    NumberEditBase *typed = nullptr;
    switch (changed) {
    case Changed::Quantity:
        typed = m_quantity;
        break;
    case Changed::Rebate:
        typed = m_rebate;
        break;
    case Changed::ReferencePrice:
        typed = m_referencePrice;
        break;
    case Changed::UnitPrice:
        typed = m_unitPrice;
        break;
    case Changed::Amount:
        typed = m_amount;
        break;
    }
    m_following = true;
    const std::pair<NumberEditBase *, double> values[] = {
        {m_quantity, p.quantity}, {m_referencePrice, p.referencePrice},
        {m_rebate, p.rebate},     {m_unitPrice, p.unitPrice},
        {m_amount, p.amount},
    };
    // A box is written only when it is not the typed one and the value it would hold after
    // checkValue differs from what it shows, so boxes already right are left alone.
    for (const auto &[edit, value] : values) {
        if (edit != typed && edit->value() != edit->checkValue(value))
            edit->setValue(value);
    }
    m_following = false;
}

// Unlike follow, every figure is written, the focused one included; used for reset, a newly shown
// goods item and a completed reference price.
void StockEntryPanel::show(const StockBill::Prices &p)
{
    m_following = true;
    m_quantity->setValue(p.quantity);
    m_referencePrice->setValue(p.referencePrice);
    m_rebate->setValue(p.rebate);
    m_unitPrice->setValue(p.unitPrice);
    m_amount->setValue(p.amount);
    m_following = false;
}

bool StockEntryPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QGroupBox::eventFilter(watched, event);
    // Enter in the code box is consumed here, so nothing else acts on it.
    if (watched == m_code) {
        Prompt::guard(this, [this] { enterGoods(); });
        return true;
    }
    // Only under OtherChange rules: Enter in unit price or amount fills in the reference price
    // from the box left, then returns false below so the form still moves on.
    if (m_rules == Rules::OtherChange && (watched == m_unitPrice || watched == m_amount)) {
        const StockBill::Prices p = StockBill::completeReference(
            prices(), watched == m_unitPrice ? Changed::UnitPrice : Changed::Amount);
        show(p);
    }
    // The form's filter moves on to the next control.
    return false;
}

} // namespace smpos

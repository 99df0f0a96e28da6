/*
 * Implements the goods-entry group box: code, name with a selection button, quantity, unit,
 * reference price, discount, unit price and amount. The wholesale layout adds spec, a hidden
 * barcode and a sale-price level box. Goods reach the panel by Enter in the code box (enterGoods)
 * or through the selection dialog (choose), and showGoods fills the boxes and starts the figures
 * from the reference price. A change to any of the five figures goes through follow, which lets
 * BillPrices::follow recompute the others under the panel's rule, while m_following stops the
 * writes it makes from starting again. line() reads the boxes into a BillEntry::Line.
 */
#include "gui/bills/GoodsEntryPanel.h"

#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/masterdata/SalePriceNames.h"
#include "gui/base/BaseForm.h"
#include "gui/base/Prompt.h"
#include "gui/bills/BillControls.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/controls/NumberEdit.h"
#include "gui/records/GoodsSelectionDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
using namespace BillControls;
using Changed = BillPrices::Changed;

// Quantities beyond this are typing slips, not stock.
constexpr double MaxQuantity = 99999999;
} // namespace

GoodsEntryPanel::Names GoodsEntryPanel::Names::standard()
{
    return {u"Edit2"_s,           u"ButtonEdit2"_s, u"VelNumEdit1"_s,     u"Edit3"_s,
            u"ATCurrencyEdit1"_s, u"VelNumEdit2"_s, u"ATCurrencyEdit2"_s, u"ATCurrencyEdit3"_s};
}

GoodsEntryPanel::GoodsEntryPanel(const QString &caption, const Options &options, BaseForm *form)
    : QGroupBox(caption, form), m_options(options)
{
    const Names &names = options.names;
    m_code = lineEdit(names.code, this);
    const ButtonEdit name = buttonEdit(names.name, this);
    m_nameRow = name.row;
    m_name = name.edit;
    // With the name box as the row's focus proxy, focus given to the row lands in the box, and
    // placeCells lists the box in the focus order.
    m_nameRow->setFocusProxy(m_name);
    m_quantity = quantityEdit(names.quantity, options.quantityDecimals, this);
    // A negative quantity would turn the document's direction round.
    m_quantity->setRange(0, MaxQuantity);
    m_unit = lineEdit(names.unit, this);
    showOnly(m_unit);
    m_referencePrice = moneyEdit(names.referencePrice, this);
    m_rebate = quantityEdit(names.rebate, 2, this);
    m_rebate->setRange(0, 1); // a discount never raises the price
    m_unitPrice = moneyEdit(names.unitPrice, this);
    m_amount = moneyEdit(names.amount, this);
    for (MoneyEdit *price : {m_referencePrice, m_unitPrice, m_amount})
        price->setDecimals(options.priceDecimals);
    // Under the split-and-assembly rule, reference price and discount are shown and not typed, and
    // Enter in the unit price or amount completes nothing.
    if (options.rule == BillPrices::Rule::SplitAssembly) {
        showOnly(m_referencePrice);
        showOnly(m_rebate);
    }
    if (options.cells == Cells::Wholesale) {
        m_spec = lineEdit(u"edtspec"_s, this);
        m_barcode = lineEdit(u"edtbarcode"_s, this);
        // The barcode box stays hidden and only carries the goods' barcode into the line.
        m_barcode->hide();
        m_level = new QComboBox(this);
        m_level->setObjectName(u"ComboBox3"_s);
        // The shop's names of the four sale prices, when it has named them.
        m_level->addItems(SalePriceNames::gridNames(
            SalePriceNames::filePath(StationSettings::current().programFolder()),
            SalePriceNames::Lookup::FileOrder));
        m_level->setCurrentIndex(0);
        m_level->installEventFilter(this);
        // Choosing a level while goods are shown re-prices them through levelChosen.
        // presetPriceLevel blocks this signal.
        connect(m_level, &QComboBox::currentIndexChanged, this, &GoodsEntryPanel::levelChosen);
    }
    placeCells();
    // Starts empty, with m_discount in the discount box.
    reset();

    // The form's filter moves on; the panel's own, installed after it, runs
    // first and does what Enter means in the code, unit price and amount.
    form->moveOnEnter({m_name, m_quantity, m_referencePrice, m_rebate, m_unitPrice, m_amount});
    if (m_spec)
        form->moveOnEnter({m_spec});
    // Only the code, unit price and amount need the panel's own handling of Enter.
    for (QWidget *edit : {static_cast<QWidget *>(m_code), static_cast<QWidget *>(m_unitPrice),
                          static_cast<QWidget *>(m_amount)})
        edit->installEventFilter(this);

    connect(name.button, &QToolButton::clicked, this,
            [this] { Prompt::guard(this, [this] { chooseGoods(); }); });
    // Each edit is paired with the figure it holds, so follow knows what changed and which box not
    // to write over.
    const std::pair<NumberEditBase *, Changed> figures[] = {
        {m_quantity, Changed::Quantity},
        {m_rebate, Changed::Rebate},
        {m_referencePrice, Changed::ReferencePrice},
        {m_unitPrice, Changed::UnitPrice},
        {m_amount, Changed::Amount},
    };
    for (const auto &[edit, changed] : figures)
        connect(edit, &NumberEditBase::changed, this,
                [this, edit, changed] { follow(changed, edit); });
}

void GoodsEntryPanel::placeCells()
{
    // One input beside its caption; a widget in place of the caption (the
    // price level before the price's caption) takes the caption's cell, and
    // the box in it comes first in the focus order.
    struct Cell
    {
        QString caption;
        QWidget *input;
        QWidget *label = nullptr;
        QWidget *labelInput = nullptr;
    };
    QList<Cell> cells;
    // Captions and inputs fill alternate grid columns. The eight cells fill two rows at four per
    // row, and the nine wholesale cells fill two rows at five per row.
    int perRow = 4;
    if (m_options.cells == Cells::Wholesale) {
        auto *levelCell = new QWidget(this);
        auto *levelRow = new QHBoxLayout(levelCell);
        levelRow->setContentsMargins(0, 0, 0, 0);
        levelRow->addWidget(m_level);
        auto *priceCaption = new QLabel(u"售    价："_s, levelCell);
        priceCaption->setBuddy(m_referencePrice);
        levelRow->addWidget(priceCaption);
        cells = {{u"编(条)码："_s, m_code},     {u"商品品名："_s, m_nameRow},
                 {u"规    格："_s, m_spec},     {u"单    位："_s, m_unit},
                 {u"数    量："_s, m_quantity}, {QString(), m_referencePrice, levelCell, m_level},
                 {u"折    扣："_s, m_rebate},   {u"折后单价："_s, m_unitPrice},
                 {u"合    计："_s, m_amount}};
        perRow = 5;
    } else {
        cells = {{u"编(条)码："_s, m_code},
                 {u"商品品名："_s, m_nameRow},
                 {u"数    量："_s, m_quantity},
                 {u"单    位："_s, m_unit},
                 {m_options.referenceCaption, m_referencePrice},
                 {u"折    扣："_s, m_rebate},
                 {u"折后单价："_s, m_unitPrice},
                 {u"合    计："_s, m_amount}};
    }

    auto *fields = new QGridLayout(this);
    int at = 0;
    for (const Cell &cell : std::as_const(cells)) {
        QWidget *label = cell.label;
        if (!label) {
            auto *caption = new QLabel(cell.caption, this);
            caption->setBuddy(cell.input);
            label = caption;
        } else if (cell.labelInput && cell.labelInput->focusPolicy() != Qt::NoFocus) {
            m_inputs << cell.labelInput;
        }
        // A row with a focus proxy (the name row) is listed as its proxy, and boxes that take no
        // focus, such as the unit, are left out.
        QWidget *input = cell.input->focusProxy() ? cell.input->focusProxy() : cell.input;
        if (input->focusPolicy() != Qt::NoFocus)
            m_inputs << input;
        // Cell at goes in row at / perRow, with its caption at column (at % perRow) * 2 and its
        // input just after. At = 6 with four per row lands in row 1, columns 4 and 5.
        fields->addWidget(label, at / perRow, (at % perRow) * 2);
        fields->addWidget(cell.input, at / perRow, (at % perRow) * 2 + 1);
        ++at;
    }
    for (int column = 0; column < perRow; ++column)
        fields->setColumnStretch(column * 2 + 1, 1);
    // Goods names are long: their column gets room first.
    fields->setColumnStretch(3, 2);
}

void GoodsEntryPanel::addButtons(const QList<QWidget *> &buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget *button : buttons)
        row->addWidget(button);
    auto *fields = static_cast<QGridLayout *>(layout());
    // The buttons get a new row below the cells that spans every column, and they come after the
    // inputs in focusOrder.
    fields->addLayout(row, fields->rowCount(), 0, 1, fields->columnCount());
    m_buttons << buttons;
}

QList<QWidget *> GoodsEntryPanel::focusOrder() const
{
    return m_inputs + m_buttons;
}

BillGoods::Scope GoodsEntryPanel::scope() const
{
    // A search lookup looks only at Scope::InUse goods, and a code lookup looks at all of them.
    return m_options.lookup == Lookup::Search ? BillGoods::Scope::InUse : BillGoods::Scope::All;
}

void GoodsEntryPanel::enterGoods()
{
    const BillGoods::Match match =
        m_options.lookup == Lookup::Search ? BillGoods::Match::Containing : BillGoods::Match::Code;
    const QList<BillGoods> found =
        BillGoods::find(Database::shared(), m_code->text(), match, scope());
    // Exactly one match fills the panel at once. None or several open the selection dialog with
    // the typed code as its search text.
    if (found.size() == 1) {
        showGoods(found.first());
        return;
    }
    choose(m_code->text().trimmed());
}

void GoodsEntryPanel::chooseGoods()
{
    choose(QString());
}

void GoodsEntryPanel::choose(const QString &search)
{
    GoodsSelectionDialog pick(window());
    pick.searchBox()->setText(search);
    // The dialog runs through the current prompt service, and cancelling leaves the panel as it
    // was.
    if (Prompt::current().exec(pick) != QDialog::Accepted)
        return;
    // The chosen row's goodsid is looked up again by number in the same scope, so the panel gets a
    // full BillGoods. A number that is no longer found shows nothing.
    const QList<BillGoods> chosen = BillGoods::find(
        Database::shared(), pick.value(u"goodsid"_s).toString(), BillGoods::Match::Number, scope());
    if (!chosen.isEmpty())
        showGoods(chosen.first());
}

double GoodsEntryPanel::referenceOf(const BillGoods &goods) const
{
    if (!m_level)
        return goods.inPrice;
    // The index is clamped to 0–3, so an empty box (index -1) reads the first sale price.
    return goods.salePrices[std::clamp(m_level->currentIndex(), 0, 3)];
}

void GoodsEntryPanel::showGoods(const BillGoods &goods)
{
    m_goods = goods;
    m_code->setText(goods.id);
    m_name->setText(goods.name);
    m_unit->setText(goods.unit);
    if (m_spec) {
        m_spec->setText(goods.spec);
        m_barcode->setText(goods.barcode);
    }
    BillPrices p = prices();
    // Shown goods start at quantity 1 and their reference price, and follow derives the unit price
    // and amount from these under the rule.
    p.quantity = 1;
    p.referencePrice = referenceOf(goods);
    show(BillPrices::follow(p, Changed::ReferencePrice, m_options.rule));
    // The quantity's text is selected, so the next digits replace the 1.
    m_quantity->setFocus();
    m_quantity->selectAll();
}

void GoodsEntryPanel::reset()
{
    m_goods.reset();
    m_code->clear();
    m_name->clear();
    m_unit->clear();
    if (m_spec) {
        m_spec->clear();
        m_barcode->clear();
    }
    BillPrices p;
    // The discount box keeps the panel's discount instead of clearing, so the next line starts
    // with it.
    p.rebate = m_discount;
    show(p);
}

void GoodsEntryPanel::setDiscount(double discount)
{
    m_discount = discount;
    m_rebate->setValue(discount);
}

int GoodsEntryPanel::priceLevel() const
{
    return m_level ? m_level->currentIndex() : 0;
}

void GoodsEntryPanel::setPriceLevel(int level)
{
    if (m_level)
        m_level->setCurrentIndex(level);
}

void GoodsEntryPanel::presetPriceLevel(int level)
{
    if (!m_level)
        return;
    // With signals blocked, the level changes without levelChosen re-pricing the goods shown.
    const QSignalBlocker quiet(m_level);
    // A level outside the four takes the first.
    m_level->setCurrentIndex(level >= 0 && level < 4 ? level : 0);
}

void GoodsEntryPanel::levelChosen()
{
    const int level = m_level->currentIndex();
    if (level < 0 || level >= 4 || !m_goods)
        return;
    // The price box's change notice sets off the unit price and the amount.
    m_referencePrice->setValue(m_goods->salePrices[level]);
}

BillPrices GoodsEntryPanel::prices() const
{
    return {m_quantity->value(), m_referencePrice->value(), m_rebate->value(), m_unitPrice->value(),
            m_amount->value()};
}

BillEntry::Line GoodsEntryPanel::line() const
{
    const BillPrices p = prices();
    BillEntry::Line line;
    line.goodsId = m_code->text();
    line.goodsName = m_name->text();
    line.unit = m_unit->text();
    line.referencePrice = p.referencePrice;
    // The line's rebate is capped at 1, whatever the box holds.
    line.rebate = std::min(p.rebate, 1.0);
    line.unitPrice = p.unitPrice;
    line.quantity = p.quantity;
    line.amount = p.amount;
    // The cost price comes only from goods shown through showGoods. A code typed but never looked
    // up gives 0.
    line.costPrice = m_goods ? m_goods->costPrice : 0;
    if (m_spec) {
        line.spec = m_spec->text();
        line.barcode = m_barcode->text();
    }
    return line;
}

std::optional<BillGoods> GoodsEntryPanel::enteredGoods() const
{
    // The typed code is matched by Number in the panel's scope, and the first match, if any, is
    // taken.
    const QList<BillGoods> found =
        BillGoods::find(Database::shared(), m_code->text(), BillGoods::Match::Number, scope());
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

void GoodsEntryPanel::follow(Changed changed, NumberEditBase *typed)
{
    // follow and show set m_following while they write, so the change notices those writes raise
    // return here at once.
    if (m_following)
        return;
    const BillPrices p = BillPrices::follow(prices(), changed, m_options.rule);
    // The box being typed in keeps its text as typed: written over, it would
    // lose the key just typed, the caret and what Backspace takes away.
    const QScopedValueRollback quiet(m_following, true);
    const std::pair<NumberEditBase *, double> values[] = {
        {m_quantity, p.quantity}, {m_referencePrice, p.referencePrice},
        {m_rebate, p.rebate},     {m_unitPrice, p.unitPrice},
        {m_amount, p.amount},
    };
    for (const auto &[edit, value] : values) {
        // A box that already holds what checkValue makes of the new value is not written again.
        if (edit != typed && edit->value() != edit->checkValue(value))
            edit->setValue(value);
    }
}

void GoodsEntryPanel::show(const BillPrices &p)
{
    const QScopedValueRollback quiet(m_following, true);
    m_quantity->setValue(p.quantity);
    m_referencePrice->setValue(p.referencePrice);
    m_rebate->setValue(p.rebate);
    m_unitPrice->setValue(p.unitPrice);
    m_amount->setValue(p.amount);
}

bool GoodsEntryPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A key in the level box chooses there, then the price is next.
    if (watched == m_level && event->type() == QEvent::KeyPress && !m_forwardingKey) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Tab, Backtab and Escape keep their usual meaning. Any other key goes to the level box
        // first, and then the focus moves to the price.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape)
            return QGroupBox::eventFilter(watched, event);
        // m_forwardingKey lets the resent key pass this filter instead of being caught and sent
        // again without end.
        const QScopedValueRollback forwarding(m_forwardingKey, true);
        QCoreApplication::sendEvent(m_level, event);
        m_referencePrice->setFocus();
        return true;
    }
    if (!isEnter(event))
        return QGroupBox::eventFilter(watched, event);
    if (watched == m_code) {
        Prompt::guard(this, [this] { enterGoods(); });
        return true;
    }
    if ((watched == m_unitPrice || watched == m_amount) &&
        m_options.rule != BillPrices::Rule::SplitAssembly) {
        // Outside split-and-assembly, Enter in the unit price or amount has completeReference work
        // the reference price out from that box, and all the figures are shown.
        show(BillPrices::completeReference(prices(), watched == m_unitPrice ? Changed::UnitPrice
                                                                            : Changed::Amount));
    }
    // The form's filter moves on to the next control.
    return false;
}

} // namespace smpos

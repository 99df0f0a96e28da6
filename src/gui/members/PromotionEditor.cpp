/*
 * Edits one goods promotion: the goods item, a period, four promotion prices and whether sale
 * discounts are allowed. The goods number is either typed and confirmed with Enter, which looks
 * the goods up by loose match, or chosen through the "..." button, which opens a goods picker.
 * showGoods narrows either route to exactly one item and shows its name, barcode and spec, and for
 * a new choice it copies the item's four sale prices in as starting promotion prices. store
 * gathers the record and saves it with the operator's id.
 */
#include "gui/members/PromotionEditor.h"

#include "core/app/Session.h"
#include "core/data/Database.h"
#include "core/members/Promotions.h"
#include "gui/base/Prompt.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/records/GoodsSelectionDialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Read-only and out of the tab order; the form layout gives it a parent when it is added.
QLineEdit *shownField(const QString &objectName)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QDateEdit *dayPicker(const QString &objectName)
{
    // Starts on today, shown as year-month-day, with a calendar popup.
    auto *picker = new QDateEdit(QDate::currentDate());
    picker->setObjectName(objectName);
    picker->setDisplayFormat(u"yyyy-MM-dd"_s);
    picker->setCalendarPopup(true);
    return picker;
}
} // namespace

PromotionEditor::PromotionEditor(EditMode mode, int promotionId, QWidget *parent)
    : RecordEditor(mode, parent), m_promotionId(promotionId), m_goods(new QLineEdit),
      m_choose(new QToolButton), m_name(shownField(u"VelLabeledEdit2"_s)),
      m_barcode(shownField(u"VelLabeledEdit3"_s)), m_spec(shownField(u"VelLabeledEdit4"_s)),
      m_firstDay(dayPicker(u"DateTimePicker1"_s)), m_lastDay(dayPicker(u"DateTimePicker2"_s)),
      m_allowDiscount(new QCheckBox(u"允许销售折扣"_s))
{
    setObjectName(u"TEditAxtionFrm"_s);
    setWindowTitle(u"商品促销编辑"_s);

    m_goods->setObjectName(u"VelLabeledEdit1"_s);
    m_goods->installEventFilter(this);
    m_choose->setObjectName(u"SpeedButton1"_s);
    m_choose->setText(u"..."_s);
    // The button stays out of the tab order, so Tab never lands on it.
    m_choose->setFocusPolicy(Qt::NoFocus);
    m_allowDiscount->setObjectName(u"CheckBox1"_s);

    auto *goodsBox = new QGroupBox(u"基本信息"_s, this);
    goodsBox->setObjectName(u"GroupBox1"_s);
    auto *goodsForm = new QFormLayout(goodsBox);
    auto *goodsRow = new QHBoxLayout;
    goodsRow->addWidget(m_goods, 1);
    goodsRow->addWidget(m_choose);
    goodsForm->addRow(u"商品编号："_s, goodsRow);
    goodsForm->addRow(u"商品名称："_s, m_name);
    goodsForm->addRow(u"商品条码："_s, m_barcode);
    goodsForm->addRow(u"商品规格："_s, m_spec);

    auto *promotionBox = new QGroupBox(u"促销信息"_s, this);
    promotionBox->setObjectName(u"GroupBox2"_s);
    auto *promotionForm = new QFormLayout(promotionBox);
    addInput(promotionForm, u"DateTimePicker1"_s, u"开始日期："_s, m_firstDay);
    addInput(promotionForm, u"DateTimePicker2"_s, u"结束日期："_s, m_lastDay);
    // Four price inputs, ATCurrencyEdit1 to 4 captioned 促销价 1 to 4, kept in m_prices by index.
    for (int i = 0; i < 4; ++i)
        m_prices[i] = addInput(promotionForm, u"ATCurrencyEdit%1"_s.arg(i + 1),
                               u"促销价 %1："_s.arg(i + 1), new MoneyEdit);
    promotionForm->addRow(QString(), m_allowDiscount);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(goodsBox);
    layout->addWidget(promotionBox);
    layout->addStretch(1);
    layout->addLayout(buttonRow({saveButton(), cancelButton()}));
    setMinimumWidth(400);

    connect(m_choose, &QToolButton::clicked, this,
            [this] { Prompt::guard(this, [this] { chooseGoods(); }); });
    setFocusFor(Promotions::Field::Goods, m_goods);
    setFocusFor(Promotions::Field::LastDay, m_lastDay);
    if (!isAdding())
        load();
    m_goods->setFocus();
}

bool PromotionEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_goods && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Single characters that Promotions::isDropped picks are swallowed before they reach the
        // box.
        if (key->text().size() == 1 && Promotions::isDropped(key->text().front()))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Prompt::guard(this, [this] { lookUpGoods(); });
            return true;
        }
    }
    return RecordEditor::eventFilter(watched, event);
}

void PromotionEditor::load()
{
    const auto promotion = Promotions(Database::shared()).read(m_promotionId);
    if (!promotion)
        return;
    m_goods->setText(promotion->goodsId);
    // Exact match with no price preset, so the stored promotion prices set just below stay as
    // saved.
    showGoods(promotion->goodsId, true, false);
    m_firstDay->setDate(promotion->firstDay);
    m_lastDay->setDate(promotion->lastDay);
    for (int i = 0; i < 4; ++i)
        m_prices[i]->setValue(promotion->prices[i]);
    m_allowDiscount->setChecked(promotion->allowDiscount);
}

void PromotionEditor::lookUpGoods()
{
    // Enter matches the typed text loosely and replaces the prices with the goods' sale prices.
    showGoods(m_goods->text(), false, true);
}

void PromotionEditor::chooseGoods()
{
    pickAmong(m_goods->text().trimmed());
}

void PromotionEditor::pickAmong(const QString &text)
{
    GoodsSelectionDialog pick(this);
    pick.searchBox()->setText(text);
    // A cancelled picker leaves the goods box and every field unchanged.
    if (Prompt::current().exec(pick) != QDialog::Accepted)
        return;
    const QString id = pick.value(u"goodsid"_s).toString();
    m_goods->setText(id);
    // The picked goodsid is resolved again by exact match, which also presets the prices.
    showGoods(id, true, true);
}

void PromotionEditor::showGoods(const QString &text, bool exact, bool presetPrices)
{
    const RecordSet found = Promotions(Database::shared()).findGoods(text, exact);
    if (found.isEmpty()) {
        // A stored promotion keeps its number even when its goods are gone.
        if (!presetPrices)
            return;
        // A failed new choice is refused with focus on the goods box, its text selected for
        // retyping.
        refuse(u"没有此商品信息！"_s, m_goods);
        m_goods->selectAll();
        return;
    }
    // Several matches open the picker with the same text in its search box, and the picker's
    // choice then goes through showGoods again.
    if (found.count() > 1) {
        pickAmong(text.trimmed());
        return;
    }
    m_goods->setText(found.text(u"goodsid"_s));
    m_name->setText(found.text(u"goodsname"_s));
    m_barcode->setText(found.text(u"barcode"_s));
    m_spec->setText(found.text(u"spec"_s));
    if (presetPrices) {
        for (int i = 0; i < 4; ++i)
            m_prices[i]->setValue(found.number(u"saleprice%1"_s.arg(i + 1)));
        m_firstDay->setFocus();
    }
}

bool PromotionEditor::store()
{
    Promotions::Record record;
    // The id given to the constructor travels with the record in both add and edit mode.
    record.id = m_promotionId;
    record.goodsId = m_goods->text();
    record.firstDay = m_firstDay->date();
    record.lastDay = m_lastDay->date();
    for (int i = 0; i < 4; ++i)
        record.prices[i] = m_prices[i]->value();
    record.allowDiscount = m_allowDiscount->isChecked();
    // The save counts only when Promotions::save returns no refusal.
    return !refused(Promotions(Database::shared()).save(mode(), record, Session::operatorId()));
}

void PromotionEditor::prepareNext()
{
    // The period and the discount choice often serve the next goods item too.
    clearInputs(this);
    // Focus goes back to the goods number, so the next item can be entered right away.
    m_goods->setFocus();
}

} // namespace smpos

/*
 * Builds the goods form: a left column with the category, texts and stock bounds, a right column
 * with four sale prices named from a file in the program folder plus the minimum, purchase, cost
 * and prior prices, then a remark and three flags. A change to sale price 1 copies it into the
 * other sale prices and the minimum; leaving the purchase price of a new item copies it into the
 * cost and prior prices. Choosing a category fills the unit and stock bounds from it and, in add
 * mode, may propose a number. store gathers every input into a Goods record, and prepareNext keeps
 * the category for the next item.
 */
#include "gui/records/GoodsEditor.h"

#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/masterdata/GoodsCategories.h"
#include "core/masterdata/SalePriceNames.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/controls/NumberEdit.h"
#include "gui/records/SalePriceNamesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

GoodsEditor::GoodsEditor(EditMode mode, const QString &goodsId, const QString &programFolder,
                         QWidget *parent)
    : RecordEditor(mode, parent), m_goodsId(goodsId), m_programFolder(programFolder)
{
    setObjectName(u"TGoodsEditFrm"_s);
    setWindowTitle(u"商品资料编辑"_s);

    auto *left = new QFormLayout;
    m_category = addInput(left, u"ComboBox1"_s, u"所属类别："_s, new QComboBox);
    m_name = addInput(left, u"Edit1"_s, u"商品品名："_s, new QLineEdit);
    m_shortCode = addInput(left, u"Edit2"_s, u"拼音首字："_s, new QLineEdit);
    m_unit = addInput(left, u"Edit3"_s, u"参考单位："_s, new QLineEdit);
    m_number = addInput(left, u"Edit4"_s, u"商品编号："_s, new QLineEdit);
    m_barcode = addInput(left, u"Edit5"_s, u"商品条码："_s, new QLineEdit);
    m_spec = addInput(left, u"Edit6"_s, u"商品规格："_s, new QLineEdit);
    m_maxCount = addInput(left, u"VelNumEdit1"_s, u"库存上限："_s, new NumberEdit);
    m_minCount = addInput(left, u"VelNumEdit2"_s, u"库存下限："_s, new NumberEdit);
    for (NumberEdit *bound : {m_maxCount, m_minCount})
        bound->setValueType(NumberEdit::ValueType::Float);

    // The sale prices carry the shop's own names.
    const QStringList captions =
        SalePriceNames::editorCaptions(SalePriceNames::filePath(programFolder));
    const QStringList priceNames{u"ATCurrencyEdit1"_s, u"ATCurrencyEdit3"_s, u"ATCurrencyEdit7"_s,
                                 u"ATCurrencyEdit8"_s};
    auto *right = new QFormLayout;
    for (int i = 0; i < SalePriceNames::Count; ++i)
        m_salePrices[i] = addInput(right, priceNames[i], captions.value(i), new MoneyEdit);
    m_minSalePrice = addInput(right, u"ATCurrencyEdit4"_s, u"最低售价："_s, new MoneyEdit);
    m_inPrice = addInput(right, u"ATCurrencyEdit2"_s, u"参考进价："_s, new MoneyEdit);
    m_costPrice = addInput(right, u"ATCurrencyEdit5"_s, u"成 本 价："_s, new MoneyEdit);
    m_priorPrice = addInput(right, u"ATCurrencyEdit6"_s, u"上次进价："_s, new MoneyEdit);
    m_priceNames = new QLabel(u"<a href=\"names\">售价项目名称自定义</a>"_s, this);
    m_priceNames->setObjectName(u"PriceNamesLink"_s);
    m_priceNames->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    right->addRow(QString(), m_priceNames);

    auto *bottom = new QFormLayout;
    m_remark = addInput(bottom, u"Memo1"_s, u"备注信息："_s, new QPlainTextEdit);
    m_remark->setTabChangesFocus(true);
    // Four lines of text plus 12 pixels for the frame.
    m_remark->setFixedHeight(m_remark->fontMetrics().lineSpacing() * 4 + 12);

    m_special = new QCheckBox(u"特价商品不打折扣"_s, this);
    m_special->setObjectName(u"CheckBox1"_s);
    m_stopped = new QCheckBox(u"停用此商品"_s, this);
    m_stopped->setObjectName(u"CheckBox2"_s);
    m_noPoints = new QCheckBox(u"不参与积分"_s, this);
    m_noPoints->setObjectName(u"CheckBox3"_s);
    auto *flags = new QHBoxLayout;
    for (QCheckBox *flag : {m_special, m_stopped, m_noPoints})
        flags->addWidget(flag);
    flags->addStretch(1);

    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(16);
    columns->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(bottom);
    layout->addLayout(flags);
    layout->addLayout(buttonRow({saveButton(), cancelButton()}));

    // From the category down to the remark, then the buttons, then the flags.
    QList<QWidget *> order{m_category, m_name, m_shortCode, m_unit,    m_number,
                           m_barcode,  m_spec, m_maxCount,  m_minCount};
    for (MoneyEdit *price : m_salePrices)
        order << price;
    order << m_minSalePrice << m_inPrice << m_costPrice << m_priorPrice << m_remark << saveButton()
          << cancelButton() << m_special << m_stopped << m_noPoints;
    // Chains each widget to the next one in the list, so Tab walks it from first to last.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    setFocusFor(Goods::Field::Name, m_name);
    setFocusFor(Goods::Field::Number, m_number);
    setFocusFor(Goods::Field::Category, m_category);

    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString &name) { m_shortCode->setText(Goods::shortCodeFor(name)); });
    // Any change of sale price 1, typed or set by load, overwrites the other sale prices and the
    // minimum sale price.
    connect(m_salePrices[0], &MoneyEdit::changed, this, &GoodsEditor::copySalePrice);
    // The filter watches the purchase price for focus leaving it; see eventFilter.
    m_inPrice->installEventFilter(this);
    connect(m_priceNames, &QLabel::linkActivated, this, &GoodsEditor::editPriceNames);

    // The guard reports a failing fill or load instead of letting it leave the constructor.
    Prompt::guard(this, [this] {
        fillCategories();
        if (!isAdding()) {
            // The number is locked; store uses m_goodsId in edit mode anyway.
            m_number->setEnabled(false);
            load();
        }
    });
    // Connected after the fill, so that only a choice of the user's brings
    // the category's defaults.
    connect(m_category, &QComboBox::currentIndexChanged, this,
            [this] { Prompt::guard(this, [this] { categoryChosen(); }); });
    resize(640, 460);
}

QString GoodsEditor::categoryId() const
{
    // With no choice (index -1) the id is empty, even if the data were set.
    return m_category->currentIndex() < 0 ? QString() : m_category->currentData().toString();
}

void GoodsEditor::fillCategories()
{
    for (const GoodsCategories::Category &category : GoodsCategories(Database::shared()).all())
        m_category->addItem(category.name, category.id);
    // A new item starts with no category, so the user makes the first choice.
    m_category->setCurrentIndex(-1);
}

void GoodsEditor::load()
{
    // The number is shown before the check, so a missing record still shows the number asked for.
    const auto record = Goods(Database::shared()).read(m_goodsId);
    m_number->setText(m_goodsId);
    if (!record)
        return;
    // Chosen by its key, as two categories may share a name.
    m_category->setCurrentIndex(m_category->findData(record->categoryId));
    m_name->setText(record->name);
    // The stored short code wins over the one the name gives.
    m_shortCode->setText(record->shortCode);
    m_unit->setText(record->unit);
    m_barcode->setText(record->barcode);
    m_spec->setText(record->spec);
    m_maxCount->setValue(record->maxCount);
    m_minCount->setValue(record->minCount);
    // Sale price 1 first: it is copied into the others, which then get their own.
    for (int i = 0; i < SalePriceNames::Count; ++i)
        m_salePrices[i]->setValue(record->salePrices[i]);
    // Set after the sale prices, because setting price 1 overwrote the minimum with its own value.
    m_minSalePrice->setValue(record->minSalePrice);
    m_inPrice->setValue(record->inPrice);
    m_costPrice->setValue(record->costPrice);
    m_priorPrice->setValue(record->priorPrice);
    m_remark->setPlainText(record->remark);
    m_special->setChecked(record->special);
    m_stopped->setChecked(record->stopped);
    m_noPoints->setChecked(record->noPoints);
}

void GoodsEditor::categoryChosen()
{
    const QString id = categoryId();
    // Nothing to apply when no category is chosen.
    if (id.isEmpty())
        return;
    // A category that cannot be read leaves the unit and bounds as they are.
    if (const auto category = GoodsCategories(Database::shared()).read(id)) {
        m_unit->setText(category->unit);
        m_maxCount->setValue(category->maxCount);
        m_minCount->setValue(category->minCount);
    }
    // Only a new item gets a proposed number, and only when the station asks for one; an edited
    // item keeps its number.
    if (isAdding() && StationSettings::hasCurrent() &&
        StationSettings::current().proposeGoodsNumber)
        m_number->setText(Goods::autoNumber(id));
}

void GoodsEditor::copySalePrice()
{
    const double price = m_salePrices[0]->value();
    // For example, a price 1 of 12.50 sets prices 2 to 4 and the minimum sale price to 12.50.
    for (int i = 1; i < SalePriceNames::Count; ++i)
        m_salePrices[i]->setValue(price);
    m_minSalePrice->setValue(price);
}

void GoodsEditor::copyPurchasePrice()
{
    const double price = m_inPrice->value();
    m_costPrice->setValue(price);
    m_priorPrice->setValue(price);
}

void GoodsEditor::editPriceNames()
{
    SalePriceNamesDialog dialog(m_programFolder, this);
    Prompt::current().exec(dialog);
}

bool GoodsEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the purchase price of a new item; a switch to another window
    // is no leaving.
    if (watched == m_inPrice && event->type() == QEvent::FocusOut && isAdding()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A Tab or a click elsewhere copies; only window activation and popups are excluded.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            copyPurchasePrice();
    }
    // The event is always passed on, so the purchase price still sees its focus change.
    return RecordEditor::eventFilter(watched, event);
}

bool GoodsEditor::store()
{
    Goods::Record record;
    // In edit mode the stored id is used whatever the disabled field shows.
    record.id = isAdding() ? m_number->text() : m_goodsId;
    record.categoryId = categoryId();
    record.name = m_name->text();
    record.shortCode = m_shortCode->text();
    record.unit = m_unit->text();
    record.barcode = m_barcode->text();
    record.spec = m_spec->text();
    record.maxCount = m_maxCount->value();
    record.minCount = m_minCount->value();
    for (int i = 0; i < SalePriceNames::Count; ++i)
        record.salePrices[i] = m_salePrices[i]->value();
    record.minSalePrice = m_minSalePrice->value();
    record.inPrice = m_inPrice->value();
    record.costPrice = m_costPrice->value();
    record.priorPrice = m_priorPrice->value();
    record.remark = m_remark->toPlainText();
    record.special = m_special->isChecked();
    record.stopped = m_stopped->isChecked();
    record.noPoints = m_noPoints->isChecked();
    // True only when Goods accepts the record; a refusal keeps the editor open.
    return !refused(Goods(Database::shared()).save(mode(), record));
}

// The category stays chosen, with a new number proposed in it whatever the
// station says, for the next item of the same kind.
void GoodsEditor::prepareNext()
{
    clearInputs(this);
    if (const QString id = categoryId(); !id.isEmpty())
        m_number->setText(Goods::autoNumber(id));
    // Focus goes to the name, since the category is already chosen.
    m_name->setFocus();
}

} // namespace smpos

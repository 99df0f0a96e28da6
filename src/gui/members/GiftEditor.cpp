/*
 * Edits one gift's number, name, barcode, unit, stock and points through RecordEditor's save
 * cycle. In edit mode the constructor loads the gift and locks its number. store gathers the
 * inputs into a Gifts record and saves it against the original number. prepareNext clears the form
 * after an add, and savedMessage keeps adds silent.
 */
#include "gui/members/GiftEditor.h"

#include "core/data/Database.h"
#include "core/members/Gifts.h"
#include "gui/controls/NumberEdit.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Stock and points take whole numbers only.
NumberEdit *countEdit()
{
    auto *edit = new NumberEdit;
    edit->setValueType(NumberEdit::ValueType::Integer);
    return edit;
}
} // namespace

GiftEditor::GiftEditor(EditMode mode, const QString &giftId, QWidget *parent)
    : RecordEditor(mode, parent), m_giftId(giftId)
{
    setObjectName(u"TedtChgGoodsFrm"_s);
    setWindowTitle(u"兑换商品编辑"_s);

    auto *form = new QFormLayout;
    m_number = addInput(form, u"edtGoodsid"_s, u"商品编号："_s, new QLineEdit);
    m_name = addInput(form, u"edtName"_s, u"商品名称："_s, new QLineEdit);
    m_barcode = addInput(form, u"edtBarcode"_s, u"商品条码："_s, new QLineEdit);
    m_unit = addInput(form, u"edtUnit"_s, u"商品单位："_s, new QLineEdit);
    m_stock = addInput(form, u"cneCurnum"_s, u"库存数量："_s, countEdit());
    m_points = addInput(form, u"cneIntegral"_s, u"兑换积分："_s, countEdit());
    m_name->setMinimumWidth(240);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttonRow({saveButton(), cancelButton()}));

    // Ties each field that a save refusal can name to the input that should take the focus.
    setFocusFor(Gifts::Field::Number, m_number);
    setFocusFor(Gifts::Field::Name, m_name);
    // The number stays locked in edit mode; the save still receives the original number through
    // m_giftId.
    if (!isAdding()) {
        m_number->setEnabled(false);
        load();
    }
}

void GiftEditor::load()
{
    const auto gift = Gifts(Database::shared()).read(m_giftId);
    // With no such gift, every input keeps its blank start.
    if (!gift)
        return;
    m_number->setText(gift->id);
    m_name->setText(gift->name);
    m_barcode->setText(gift->barcode);
    m_unit->setText(gift->unit);
    m_stock->setValue(gift->stock);
    m_points->setValue(gift->points);
}

bool GiftEditor::store()
{
    // lround rounds the edits' values to the nearest whole number, with halves going away from
    // zero, so 2.5 is stored as 3.
    const Gifts::Record input{m_number->text(),
                              m_name->text(),
                              m_barcode->text(),
                              m_unit->text(),
                              int(std::lround(m_stock->value())),
                              int(std::lround(m_points->value()))};
    // save returns a refusal when it declines; the store counts as done only when there is none.
    return !refused(Gifts(Database::shared()).save(mode(), input, m_giftId));
}

void GiftEditor::prepareNext()
{
    clearInputs(this);
    m_number->setFocus();
}

QString GiftEditor::savedMessage() const
{
    // An add goes straight on to the next gift without a word.
    return isAdding() ? QString() : u"数据保存完成！"_s;
}

} // namespace smpos

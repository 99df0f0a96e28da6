/*
 * Edits one goods category in a RecordEditor form. The constructor builds five labelled inputs
 * and, outside add mode, fills them from GoodsCategories through load. store packs the inputs into
 * a Category and passes it to GoodsCategories::save with the editor's mode. prepareNext readies
 * the form for another entry, and savedMessage takes its text from GoodsCategories.
 */
#include "gui/masterdata/GoodsCategoryEditor.h"

#include "core/data/Database.h"
#include "core/masterdata/GoodsCategories.h"
#include "gui/controls/NumberEdit.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Both reference bounds share this float NumberEdit, so a bound such as 12.5 keeps its fraction.
NumberEdit *boundEdit()
{
    auto *edit = new NumberEdit;
    edit->setValueType(NumberEdit::ValueType::Float);
    return edit;
}
} // namespace

GoodsCategoryEditor::GoodsCategoryEditor(EditMode mode, const QString &categoryId, QWidget *parent)
    : RecordEditor(mode, parent), m_categoryId(categoryId)
{
    setObjectName(u"TEditGoodsCategoryFrm"_s);
    setWindowTitle(u"商品类别编辑"_s);

    auto *form = new QFormLayout;
    m_name = addInput(form, u"LabeledEdit1"_s, u"类别名称："_s, new QLineEdit);
    m_unit = addInput(form, u"LabeledEdit2"_s, u"参考单位："_s, new QLineEdit);
    m_maxCount = addInput(form, u"VelNumEdit1"_s, u"参考上限："_s, boundEdit());
    m_minCount = addInput(form, u"VelNumEdit2"_s, u"参考下限："_s, boundEdit());
    m_remark = addInput(form, u"LabeledEdit3"_s, u"备注信息："_s, new QLineEdit);
    m_name->setMinimumWidth(240);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttonRow({saveButton(), cancelButton()}));

    // Links GoodsCategories::Field::Name to the name input, so the base editor knows which widget
    // stands for that field.
    setFocusFor(GoodsCategories::Field::Name, m_name);
    // Only edit mode reads a stored category; in add mode the inputs start blank.
    if (!isAdding())
        load();
}

void GoodsCategoryEditor::load()
{
    const auto category = GoodsCategories(Database::shared()).read(m_categoryId);
    // A key with no stored category leaves every input blank instead of failing.
    if (!category)
        return;
    m_name->setText(category->name);
    m_unit->setText(category->unit);
    m_maxCount->setValue(category->maxCount);
    m_minCount->setValue(category->minCount);
    m_remark->setText(category->remark);
}

bool GoodsCategoryEditor::store()
{
    // Brace initialization fills members in declaration order, so these values must follow
    // Category's member order: id, name, unit, upper bound, lower bound, remark.
    const GoodsCategories::Category input{m_categoryId,        m_name->text(),
                                          m_unit->text(),      m_maxCount->value(),
                                          m_minCount->value(), m_remark->text()};
    // store reports success only when refused returns false for the result of save.
    return !refused(GoodsCategories(Database::shared()).save(mode(), input));
}

void GoodsCategoryEditor::prepareNext()
{
    // clearInputs acts on the whole editor; m_categoryId is not an input and is left as it is.
    clearInputs(this);
    m_name->setFocus();
}

QString GoodsCategoryEditor::savedMessage() const
{
    return GoodsCategories::savedMessage();
}

} // namespace smpos

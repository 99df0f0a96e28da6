/*
 * Edits one member level: a name, a float discount and integer upgrade points. A new level starts
 * at discount 1. store first lets MemberLevels::check refuse the input, then asks before saving a
 * discount that MemberLevels flags. Only then does it save with the editor's mode. prepareNext
 * restores the starting values for the next level.
 */
#include "gui/masterdata/MemberLevelEditor.h"

#include "core/data/Database.h"
#include "core/masterdata/MemberLevels.h"
#include "gui/controls/NumberEdit.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

MemberLevelEditor::MemberLevelEditor(EditMode mode, const QString &levelId, QWidget *parent)
    : RecordEditor(mode, parent), m_levelId(levelId)
{
    setObjectName(u"TEditLevelFrm"_s);
    setWindowTitle(u"会员级别编辑"_s);

    auto *form = new QFormLayout;
    m_name = addInput(form, u"Edit1"_s, u"级别名称："_s, new QLineEdit);
    // The discount takes fractions, while the points below are whole numbers.
    m_discount = addInput(form, u"VelNumEdit1"_s, u"折    扣："_s, new NumberEdit);
    m_discount->setValueType(NumberEdit::ValueType::Float);
    m_points = addInput(form, u"VelNumEdit2"_s, u"升级积分："_s, new NumberEdit);
    m_points->setValueType(NumberEdit::ValueType::Integer);
    // The starting discount of 1 is set here and again in prepareNext, so both paths begin the
    // same way.
    m_discount->setValue(1);
    setFocusFor(MemberLevels::Field::Name, m_name);
    // Both the name and the discount are registered, so a refusal about either field has a widget
    // to point at.
    setFocusFor(MemberLevels::Field::Discount, m_discount);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttonRow({saveButton(), cancelButton()}));
    resize(320, 180);

    // If the level cannot be read, the inputs keep their starting values: an empty name and
    // discount 1.
    if (!isAdding()) {
        if (const auto level = MemberLevels(Database::shared()).read(m_levelId)) {
            m_name->setText(level->name);
            m_discount->setValue(level->discount);
            m_points->setValue(level->points);
        }
    }
}

bool MemberLevelEditor::store()
{
    const MemberLevels::Level level{m_levelId, m_name->text(), m_discount->value(),
                                    m_points->value()};
    // The name is refused before the discount is asked about.
    if (refused(MemberLevels::check(level)))
        return false;
    // The question defaults to Yes. Answering No moves the focus to the discount and cancels the
    // save, so nothing reaches the database.
    if (MemberLevels::needsZeroDiscountQuestion(level.discount) &&
        !Prompt::ask(this, MemberLevels::zeroDiscountQuestion(), Prompt::Answer::Yes)) {
        m_discount->setFocus();
        return false;
    }
    return !refused(MemberLevels(Database::shared()).save(mode(), level));
}

void MemberLevelEditor::prepareNext()
{
    // The fields are reset one by one instead of with clearInputs, so the discount returns to 1
    // and not to blank.
    m_name->clear();
    m_discount->setValue(1);
    m_points->setValue(0);
    m_name->setFocus();
}

} // namespace smpos

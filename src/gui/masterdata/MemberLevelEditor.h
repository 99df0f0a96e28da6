#pragma once

#include "gui/records/RecordEditor.h"

class QLineEdit;

namespace smpos {

class NumberEdit;

// "会员级别编辑": a level's name, discount and the points that reach it. A
// discount of 0 is saved only when the user confirms it.
class MemberLevelEditor : public RecordEditor
{
    Q_OBJECT

public:
    // Edit mode loads the level with the given id.
    MemberLevelEditor(EditMode mode, const QString &levelId, QWidget *parent = nullptr);

protected:
    bool store() override;
    void prepareNext() override;

private:
    QString m_levelId;
    QLineEdit *m_name;
    NumberEdit *m_discount;
    NumberEdit *m_points;
};

} // namespace smpos

#pragma once

#include "gui/records/RecordEditor.h"

class QLineEdit;

namespace smpos {

class NumberEdit;

// "商品类别编辑": one goods category. After an add it stays open, cleared,
// with the focus on the name for the next category.
class GoodsCategoryEditor : public RecordEditor
{
    Q_OBJECT

public:
    // Edit mode loads the category with the given key.
    GoodsCategoryEditor(EditMode mode, const QString &categoryId, QWidget *parent = nullptr);

protected:
    bool store() override;
    void prepareNext() override;
    QString savedMessage() const override;

private:
    void load();

    QString m_categoryId;
    QLineEdit *m_name;
    QLineEdit *m_unit;
    NumberEdit *m_maxCount;
    NumberEdit *m_minCount;
    QLineEdit *m_remark;
};

} // namespace smpos

#pragma once

#include "core/masterdata/TypeList.h"
#include "gui/records/RecordEditor.h"

class QComboBox;
class QLineEdit;

namespace smpos {

// The editor of one entry of a small code list: "付款方式编辑" (the name only),
// "收支类型编辑" (name, income or expense, remark) or "库存变动类型编辑" (name,
// out or in). An add is saved without a message and leaves the editor open
// with the texts emptied and the direction kept; an edit says "操作完成！" and
// closes.
class TypeEditor : public RecordEditor
{
    Q_OBJECT

public:
    // Edit mode loads the entry with the given key.
    TypeEditor(TypeList::Kind kind, EditMode mode, const QString &id, QWidget *parent = nullptr);

protected:
    bool store() override;
    void prepareNext() override;
    QString savedMessage() const override;

private:
    void load();

    TypeList::Kind m_kind;
    QString m_id;
    QLineEdit *m_name;
    QComboBox *m_direction = nullptr;
    QLineEdit *m_remark = nullptr;
};

} // namespace smpos

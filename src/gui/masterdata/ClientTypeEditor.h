#pragma once

#include "gui/records/RecordEditor.h"

namespace smpos {

class LabeledEdit;

// "客户类型编辑": the name of one client type. An add saves without a word and
// stays open for the next name; an edit says "操作完成！" and closes.
class ClientTypeEditor : public RecordEditor
{
    Q_OBJECT

public:
    // Edit mode loads the type with the given id.
    ClientTypeEditor(EditMode mode, const QString &typeId, QWidget *parent = nullptr);

protected:
    bool store() override;
    void prepareNext() override;
    QString savedMessage() const override;

private:
    QString m_typeId;
    LabeledEdit *m_name;
};

} // namespace smpos

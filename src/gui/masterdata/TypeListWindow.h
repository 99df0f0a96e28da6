#pragma once

#include "core/masterdata/TypeList.h"
#include "gui/records/ListWindow.h"

namespace smpos {

// The list window of one small code list: "付款方式", "收支类型" or
// "库存变动类型管理". Built-in payment modes can be neither changed nor
// deleted. The payment mode list leaves every tool enabled; the other two
// follow the operator's rights.
class TypeListWindow : public ListWindow
{
    Q_OBJECT

public:
    explicit TypeListWindow(TypeList::Kind kind, QWidget *parent = nullptr);

    TypeList::Kind kind() const { return m_kind; }

protected:
    RecordSet rows(const QString &text) override;
    void addRow() override;
    void editRow(const QString &key) override;
    void removeRow(const QString &key) override;

private:
    TypeList::Kind m_kind;
};

} // namespace smpos

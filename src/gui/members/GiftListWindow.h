#pragma once

#include "gui/records/ListWindow.h"

namespace smpos {

// "兑换商品设置": the gifts members exchange their points for, with their
// stock and points. Its buttons carry rights, but the list does not apply
// them: whoever may open it may keep the gifts.
class GiftListWindow : public ListWindow
{
    Q_OBJECT

public:
    explicit GiftListWindow(QWidget *parent = nullptr);

protected:
    RecordSet rows(const QString &text) override;
    void addRow() override;
    void editRow(const QString &key) override;
    void removeRow(const QString &key) override;
};

} // namespace smpos

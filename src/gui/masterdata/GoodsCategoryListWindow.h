#pragma once

#include "gui/records/ListWindow.h"

namespace smpos {

// "商品类别管理": every goods category with its reference unit and stock
// bounds, which the goods editor copies into goods of the category.
class GoodsCategoryListWindow : public ListWindow
{
    Q_OBJECT

public:
    explicit GoodsCategoryListWindow(QWidget *parent = nullptr);

protected:
    RecordSet rows(const QString &text) override;
    void addRow() override;
    void editRow(const QString &key) override;
    void removeRow(const QString &key) override;
};

} // namespace smpos

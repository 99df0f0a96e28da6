#pragma once

#include "gui/records/ListWindow.h"

namespace smpos {

// "供应商资料管理": every supplier, with add, edit, delete, export and print.
class SupplierListWindow : public ListWindow
{
    Q_OBJECT

public:
    explicit SupplierListWindow(QWidget *parent = nullptr);

protected:
    RecordSet rows(const QString &text) override;
    void addRow() override;
    void editRow(const QString &key) override;
    void removeRow(const QString &key) override;
    QString printHeader() const override { return QStringLiteral("供应商基本信息"); }
};

} // namespace smpos

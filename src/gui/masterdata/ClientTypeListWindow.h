#pragma once

#include "gui/records/ListWindow.h"

namespace smpos {

// "客户类型": the client types, with add, edit and delete.
class ClientTypeListWindow : public ListWindow
{
    Q_OBJECT

public:
    explicit ClientTypeListWindow(QWidget *parent = nullptr);

protected:
    RecordSet rows(const QString &text) override;
    void addRow() override;
    void editRow(const QString &key) override;
    void removeRow(const QString &key) override;
};

} // namespace smpos

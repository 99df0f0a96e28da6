#pragma once

#include "gui/records/SelectionDialog.h"

namespace smpos {

// "选择客户": clients with what they bought, by search or client type. Any
// character key in the grid picks the client under the cursor.
class ClientSelectionDialog : public SelectionDialog
{
    Q_OBJECT

public:
    explicit ClientSelectionDialog(QWidget *parent = nullptr);

protected:
    RecordSet rows(const QString &text) override;
    QList<CategoryTree::Node> categories() override;
    RecordSet rowsOfCategory(const QString &id) override;
};

} // namespace smpos

#pragma once

#include "gui/records/SelectionDialog.h"

namespace smpos {

// "选择供应商": every supplier at opening, then what the search box finds.
class SupplierSelectionDialog : public SelectionDialog
{
    Q_OBJECT

public:
    explicit SupplierSelectionDialog(QWidget *parent = nullptr);

protected:
    RecordSet rows(const QString &text) override;
    void opening() override;
};

} // namespace smpos

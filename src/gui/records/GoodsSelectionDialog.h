#pragma once

#include "gui/records/SelectionDialog.h"

class QCheckBox;

namespace smpos {

// "选择商品": goods in use with their stock on hand, by search or category.
// The check box keeps the workstation's NoInstantEnquiry: when on, nothing
// is listed at opening and only Enter in the search box searches, as shops
// with many goods want.
class GoodsSelectionDialog : public SelectionDialog
{
    Q_OBJECT

public:
    explicit GoodsSelectionDialog(QWidget *parent = nullptr);

protected:
    RecordSet rows(const QString &text) override;
    QList<CategoryTree::Node> categories() override;
    RecordSet rowsOfCategory(const QString &id) override;
    void opening() override;

private:
    void storeSearchMode(bool onEnterOnly);

    QCheckBox *m_searchOnEnterOnly;
};

} // namespace smpos

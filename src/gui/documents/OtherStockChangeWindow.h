#pragma once

#include "gui/bills/BillLinesWindow.h"

class QComboBox;

namespace smpos {

class GoodsEntryPanel;

// "其它库存变动": goods taken in or given out for a reason the shop keeps as a
// stock change type (a loss, a gift, an overflow). The type's direction
// decides whether the lines come in or go out; its name is the document's
// type. No party, no payment.
class OtherStockChangeWindow : public BillLinesWindow
{
    Q_OBJECT

public:
    explicit OtherStockChangeWindow(QWidget *parent = nullptr);

    GoodsEntryPanel &entryPanel() { return *m_entry; }

    void save();
    PrintTemplate report() const override;

private:
    void loadTypes();

    QComboBox *m_types; // ComboBox2
    GoodsEntryPanel *m_entry;
};

} // namespace smpos

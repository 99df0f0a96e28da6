#pragma once

#include "gui/documents/BillWindow.h"

namespace smpos {

// "采购入库" and "采购退货": goods bought from a supplier or sent back to him.
// The reference price is the goods' purchase price; saving sets each goods
// item's purchase price and weighted cost from its line. A return is refused
// while stock does not cover a line.
class PurchaseWindow : public BillWindow
{
    Q_OBJECT

public:
    enum Mode
    {
        Purchase,
        Return
    };
    Q_ENUM(Mode)

    explicit PurchaseWindow(Mode mode, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }

    // The party box: the supplier selection.
    void chooseParty() override;
    // "新增供应商" and "新增商品": their editors in add mode.
    void addSupplier();
    void addGoods();

private:
    static Shape shapeOf(Mode mode);
    Mode m_mode;
};

} // namespace smpos

#include "core/documents/DocumentSigns.h"

using namespace Qt::StringLiterals;

namespace smpos {

DocumentSigns DocumentSigns::of(Document::Kind kind)
{
    using K = Document::Kind;
    using C = Costing;
    using S = StockCheck;
    // Purchases and sales sign their money opposite to the goods; the stock
    // documents sign the header opposite to their lines' money, except split
    // and assembly, whose header follows the lines.
    switch (kind) {
    case K::Purchase:
        return {u"采购入库"_s, DocumentNumber::purchase(), 1, -1, -1, 1, true, C::Purchase, S::None,
                {}};
    case K::PurchaseReturn:
        return {u"采购退货"_s, DocumentNumber::purchaseReturn(), -1, 1, 1, -1, true, C::Purchase,
                S::Lines, u"停止退货！"_s};
    case K::WholesaleSale:
        return {u"销售出库"_s, DocumentNumber::wholesale(), -1, 1, 1, -1, true, C::None, S::Lines,
                u"停止销售！"_s};
    case K::WholesaleReturn:
        return {u"销售退货"_s, DocumentNumber::wholesaleReturn(), 1, -1, -1, 1, true, C::None,
                S::None, {}};
    case K::StockIn:
        return {{}, DocumentNumber::otherStockChange(), 1, -1, 1, 1, false, C::None, S::None, {}};
    case K::StockOut:
        return {{},      DocumentNumber::otherStockChange(), -1, 1, -1, -1, false, C::None,
                S::Lines, u"停止操作！"_s};
    case K::Stocktaking:
        // The lines carry signed differences; their money is set per line.
        return {u"库存盘点"_s, DocumentNumber::stocktaking(), 1, -1, 0, 1, true, C::None, S::None,
                {}};
    case K::Split:
        return {u"商品拆分"_s, DocumentNumber::splitAssembly(), 1, -1, -1, 1, false,
                C::SplitResult, S::Head, u"不能继续！"_s};
    case K::Assembly:
        return {u"商品组装"_s, DocumentNumber::splitAssembly(), -1, 1, 1, 1, false, C::None,
                S::Lines, u"不能继续！"_s};
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace smpos

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace smpos {

// One back-office document as a bill window holds it before it is saved: the
// header, the lines as entered (quantities and amounts positive, as the grid
// shows them) and how it was paid. DocumentPosting turns it into rows with the
// signs of its kind; nothing here touches the database.
struct Document
{
    enum class Kind
    {
        Purchase,        // 采购入库: goods in, money out
        PurchaseReturn,  // 采购退货: goods back to the supplier
        WholesaleSale,   // 销售出库
        WholesaleReturn, // 销售退货
        StockIn,         // other stock change of an incoming type
        StockOut,        // other stock change of an outgoing type
        Stocktaking,     // 库存盘点: lines carry counted − book quantity
        Split,           // 商品拆分: the head goods out, the lines in
        Assembly,        // 商品组装: the lines out, the head goods in
    };

    // A bill line with the fields of the bill windows' line tables.
    struct Line
    {
        QString goodsId;        // goodsid
        QString goodsName;      // goodsname, for the stock refusal
        double referencePrice = 0; // ckprice: price before discount
        double costPrice = 0;      // costprice: the goods' cost when entered (wholesale)
        double rebate = 1;         // rebate
        double unitPrice = 0;      // saleprice: price after discount
        // salecount as entered; for stocktaking the difference counted − book.
        double quantity = 0;
        // totalmoney as entered; for stocktaking the difference × cost price.
        double amount = 0;
        QString unit; // for the window's line table; not written
    };

    // A trans_money_list row: how much of the document one payment mode paid,
    // positive as entered.
    struct Payment
    {
        QString modeId; // paymodeinfo.pmid
        double amount = 0;
    };

    Kind kind = Kind::Purchase;
    // The stock change type's name (storage_change_type.category), the type
    // of StockIn and StockOut documents.
    QString typeName;

    // Empty to have one made at saving time (stocktaking does so).
    QString number;
    // Typed by the user rather than proposed: a typed number that is taken
    // refuses the save, a proposed one moves on to the next free number.
    bool numberTyped = false;
    // The document being replaced (wholesale edit mode); empty for a new one.
    // Its rows go in the same transaction that writes this document, so it
    // may keep its own number.
    QString replaces;

    QDateTime date; // transdate
    QString partyId; // csid: supplier or client, empty for stock documents
    QString operatorId;
    double paid = 0;     // what the settlement dialog took; beyond the total counts as the total
    double discount = 0; // yhmoney, positive as entered
    QString remark;
    // Wholesale sales with ZeroSaleOut on may take stock below zero.
    bool allowNegativeStock = false;

    QList<Line> lines;
    // The head goods of a split or an assembly, written after the lines.
    std::optional<Line> head;
    QList<Payment> payments;
    // The party's name as the window shows it; not written.
    QString partyName;

    // The sum of the line amounts, each to the fen as it is stored: what the
    // header's transmoney is made of, as the grid footer shows it.
    double total() const;
    // What is left open after payment and discount, positive as entered; the
    // accounts windows read it back from the header as transmoney −
    // factmoney − yhmoney.
    double openAmount() const;

    // The kind of an other stock change from its type's inout text: outgoing
    // when it holds "出库" anywhere, incoming otherwise.
    static Kind stockChangeKind(const QString &inout);
};

} // namespace smpos

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace smpos {

// One bill line as a receipt prints it. The text receipt uses the id, name,
// unit, price, quantity and amount; the template receipt gets every field.
struct ReceiptLine
{
    QString goodsId;      // goodsid
    QString goodsName;    // goodsname
    QString barcode;      // barcode
    QString unit;         // unit
    QString spec;         // spec
    double listPrice = 0; // saleprice at checkout, goodsprice at reprint
    double rebate = 1;    // rebate
    double unitPrice = 0; // reprice: the price after the line's discount
    // salecount: as the receipt shows it; at reprint -num of the stored line,
    // which is positive for a sale.
    double quantity = 0;
    double amount = 0; // totalmoney
};

// One payment line of the checkout.
struct ReceiptPayment
{
    QString modeName; // paymode
    double amount = 0;
};

// Everything a receipt prints, filled by the checkout after its commit or by
// the sales lookup for a copy of a saved document. The shop's name, address
// and phone are not here: the template receipt takes them from the shop data.
struct ReceiptData
{
    // The station's receipt title and footer as stored: '/' separates lines.
    QString title;
    QString footer;

    QString memberId;       // the sale window's member field, or csid
    QString memberName;     // printed trimmed
    QString documentNumber; // transcode
    QString operatorId;     // the current operator, or the document's operid
    QDateTime printTime;    // now, also for a copy

    QList<ReceiptLine> lines;

    double billAmount = 0; // B, or transmoney of the document
    double received = 0;   // R, or factmoney
    double change = 0;     // C; a copy always prints 0.00
    double discount = 0;   // D, or yhmoney

    // Checkout only; a copy prints neither the payments nor the balance.
    QList<ReceiptPayment> payments;
    // The member's stored value after the sale, for a stored-value member
    // (the checkout's balance panel is visible); nothing otherwise.
    std::optional<double> storedValueBalance;

    // A copy printed from the sales lookup rather than at checkout.
    bool reprint = false;
};

} // namespace smpos

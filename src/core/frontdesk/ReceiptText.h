#pragma once

#include "core/frontdesk/ReceiptData.h"

#include <QByteArray>
#include <QString>

namespace smpos {

// The plain-text receipt that goes to the receipt printer as a raw job when
// receipts do not print through the template: fixed lines for a 32-column
// roll printer, in GB18030 as such printers read Chinese.
//
//   const QByteArray bytes = ReceiptText::render(receipt);
//   RawPrintJob::send(printer, ReceiptText::jobTitle(), bytes);
class ReceiptText
{
public:
    // The receipt's bytes: lines end with LF; title and footer have CR LF
    // where they hold '/'. No cut or drawer command is part of it.
    // Throws AppError when the system has no GB18030 converter.
    static QByteArray render(const ReceiptData &receipt);
    // The same receipt before encoding.
    static QString text(const ReceiptData &receipt);

    // The name of the raw job: "pos print".
    static QString jobTitle();

    // A stored title or footer as printed: each '/' starts a new line (CR LF).
    static QString lineBreaks(const QString &stored);
    // Prices, quantities and line amounts: the shortest plain decimal form
    // with up to 15 significant digits, never an exponent ("3", "12.5", "0.0001").
    static QString plainNumber(double value);
    // Text as GB18030 bytes; every character Unicode has survives.
    static QByteArray encode(const QString &text);
};

} // namespace smpos

#pragma once

#include "core/frontdesk/ReceiptData.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace smpos {

// The plain-text receipt that goes to the receipt printer as a raw job when
// receipts do not print through the template: fixed lines for a roll printer
// of 32 (58 mm) or 48 (80 mm) columns, in the GB2312 code page such printers
// read Chinese in.
//
//   const QByteArray bytes = ReceiptText::render(receipt, settings.receiptColumns());
//   RawPrintJob::send(printer, ReceiptText::jobTitle(), bytes);
class ReceiptText
{
public:
    // The 58 mm roll's width, which the receipt has always been laid out for.
    static constexpr int NarrowColumns = 32;

    // The receipt's bytes: lines end with LF; title and footer have CR LF
    // where they hold '/'; a line wider than the paper is broken with LF
    // before the character that would not fit. No cut or drawer command is
    // part of it. Throws AppError when the system lacks the GB18030 or GB2312
    // converter.
    static QByteArray render(const ReceiptData &receipt, int columns = NarrowColumns);
    // The same receipt before encoding, already printable and broken.
    static QString text(const ReceiptData &receipt, int columns = NarrowColumns);

    // The name of the raw job: "pos print".
    static QString jobTitle();

    // A stored title or footer as printed: each '/' starts a new line (CR LF).
    static QString lineBreaks(const QString &stored);
    // Prices, quantities and line amounts: the shortest plain decimal form
    // with up to 15 significant digits, never an exponent ("3", "12.5", "0.0001").
    static QString plainNumber(double value);

    // The text with every character the printer's GB2312 code page lacks
    // replaced by one it has: "□" for a character that takes two columns
    // (𠮷, 喆, 🍜), "?" for a narrow one (€, ⅰ) and for control characters
    // other than CR and LF, so the columns stay where they were meant to be.
    static QString printable(const QString &text);
    // Columns printable text takes: one for each ASCII character, two for
    // each GB2312 one; CR and LF take none.
    static int width(QStringView printable);
    // Breaks every line wider than columns before the character that would
    // pass the edge, never inside one.
    static QString wrap(const QString &printable, int columns);
    // Text as the printer's bytes, after printable(): ASCII as one byte,
    // everything else as its two-byte GB2312 code.
    static QByteArray encode(const QString &text);
};

} // namespace smpos

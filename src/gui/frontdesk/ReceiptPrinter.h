#pragma once

#include "core/frontdesk/RawPrintJob.h"
#include "core/frontdesk/ReceiptData.h"
#include "gui/templates/PrintTemplate.h"

#include <QString>

class QWidget;

namespace smpos {

class StationSettings;

// Prints a receipt at checkout or as a copy from the sales lookup, in the form
// the station chose: through the "pos" template (receiptThroughTemplate on)
// or as the plain-text receipt sent raw to the receipt printer.
//
//   ReceiptPrinter printer(StationSettings::current());
//   const QString message = printer.print(receipt, this, m_showPrinterOptions->isChecked());
//   if (!message.isEmpty())
//       Prompt::error(this, message);
class ReceiptPrinter
{
public:
    // The settings must outlive the printer; they are read at each print.
    // The sender is how a text receipt reaches the printer.
    explicit ReceiptPrinter(const StationSettings &settings,
                            RawPrintJob::Sender sender = &RawPrintJob::send);

    // The receipt printer: the entry receiptPrinterIndex of PrinterList,
    // unless another was set.
    QString printerName() const;
    void setPrinterName(const QString &name);

    // Prints the receipt and returns the message the window shows (title
    // "系统提示", error icon), or an empty text when there is none: at
    // checkout "打印出错,请检查打印机是否连接！", for a copy "打印出错," and
    // what went wrong. A text receipt whose printer cannot be found prints
    // nothing and says nothing; one left waiting in a paused queue says so.
    // The text receipt is laid out for the station's receipt roll.
    // showPrintDialog asks for the printer first (template receipts only);
    // cancelling it prints nothing.
    QString print(const ReceiptData &receipt, QWidget *parent = nullptr,
                  bool showPrintDialog = false) const;

    // The template receipt with its data set and variables, as print() sends
    // it. Raises AppError when the template cannot be read.
    PrintTemplate templateReceipt(const ReceiptData &receipt) const;

    // The data set frxDB_pos: one row per bill line with the fields goodsid,
    // goodsname, barcode, unit, spec, saleprice, goodsprice, rebate, reprice,
    // salecount and totalmoney.
    static TemplateData lineData(const ReceiptData &receipt);
    // The template's variables: the receipt's nine, named exactly, and the
    // shop's name, address and phone (sec2, sec5, sec6), named in any case.
    TemplateVariables variables(const ReceiptData &receipt) const;

private:
    // The error's text, or an empty text when the print was cancelled.
    QString printTemplate(const ReceiptData &receipt, QWidget *parent, bool showPrintDialog) const;

    const StationSettings &m_settings;
    RawPrintJob::Sender m_sender;
    QString m_printerName;
    bool m_printerSet = false;
};

} // namespace smpos

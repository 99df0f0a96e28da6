/*
 * Prints a sale receipt either through the "pos" report template or as raw text sent by the given
 * sender, as the station's receiptThroughTemplate setting decides. The template path fills a data
 * set from the receipt lines, adds case-sensitive receipt variables and adds the shop's details.
 * print catches AppError on both paths and returns either an empty string on success or a message
 * for the cashier.
 */
#include "gui/frontdesk/ReceiptPrinter.h"

#include "core/app/PrinterList.h"
#include "core/app/StationSettings.h"
#include "core/base/AppError.h"
#include "core/frontdesk/ReceiptText.h"
#include "core/text/NumberFormat.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

QString money(double value)
{
    return NumberFormat::fixed(value, 2);
}

// A title or footer as the template prints it: '/' starts a new line.
QString templateLines(const QString &stored)
{
    // For example, "Shop/Thanks" becomes two lines.
    QString text = stored;
    return text.replace(u'/', u'\n');
}

} // namespace

ReceiptPrinter::ReceiptPrinter(const StationSettings &settings, RawPrintJob::Sender sender)
    : m_settings(settings), m_sender(std::move(sender))
{
}

// A name set through setPrinterName wins, even when it is empty. Otherwise the station's index
// into the printer list is used, and an index past its end gives an empty name.
QString ReceiptPrinter::printerName() const
{
    return m_printerSet ? m_printerName
                        : PrinterList::names().value(m_settings.receiptPrinterIndex);
}

void ReceiptPrinter::setPrinterName(const QString &name)
{
    m_printerName = name;
    m_printerSet = true;
}

TemplateData ReceiptPrinter::lineData(const ReceiptData &receipt)
{
    // Both price names: the checkout's line table calls the list price
    // saleprice, a saved document goodsprice, and templates use either.
    QStringList fields{u"goodsid"_s, u"goodsname"_s, u"barcode"_s,    u"unit"_s,
                       u"spec"_s,    u"saleprice"_s, u"goodsprice"_s, u"rebate"_s,
                       u"reprice"_s, u"salecount"_s, u"totalmoney"_s};
    QList<QVariantList> rows;
    rows.reserve(receipt.lines.size());
    // Each row follows the field order above, and listPrice fills both price fields.
    for (const ReceiptLine &l : receipt.lines)
        rows.append({l.goodsId, l.goodsName, l.barcode, l.unit, l.spec, l.listPrice, l.listPrice,
                     l.rebate, l.unitPrice, l.quantity, l.amount});
    return TemplateData(u"frxDB_pos"_s, std::move(fields), std::move(rows));
}

TemplateVariables ReceiptPrinter::variables(const ReceiptData &receipt) const
{
    TemplateVariables v;
    // The receipt's own names are set case-sensitive, while the shop details below are
    // case-insensitive.
    const auto exact = [&v](const QString &name, const QString &value) {
        v.set(name, value, Qt::CaseSensitive);
    };
    exact(u"会员编号"_s, receipt.memberId);
    exact(u"会员名称"_s, receipt.memberName);
    exact(u"销售单号"_s, receipt.documentNumber);
    exact(u"收银员"_s, receipt.operatorId);
    exact(u"支付金额"_s, money(receipt.received));
    exact(u"优惠金额"_s, money(receipt.discount));
    // A reprint shows no change.
    exact(u"找零"_s, money(receipt.reprint ? 0.0 : receipt.change));
    exact(u"标题"_s, templateLines(receipt.title));
    exact(u"脚注"_s, templateLines(receipt.footer));
    v.set(u"单位名称"_s, m_settings.shopName, Qt::CaseInsensitive);
    v.set(u"单位地址"_s, m_settings.address, Qt::CaseInsensitive);
    v.set(u"单位电话"_s, m_settings.phone, Qt::CaseInsensitive);
    return v;
}

PrintTemplate ReceiptPrinter::templateReceipt(const ReceiptData &receipt) const
{
    // The template is the "pos" file under the program folder, and the print time is taken from
    // the receipt.
    PrintTemplate report(ReportTemplate::fileOf(m_settings.programFolder(), u"pos"_s));
    report.setData(lineData(receipt));
    report.setVariables(variables(receipt));
    report.setPrintTime(receipt.printTime);
    return report;
}

QString ReceiptPrinter::printTemplate(const ReceiptData &receipt, QWidget *parent,
                                      bool showPrintDialog) const
{
    try {
        const PrintTemplate report = templateReceipt(receipt);
        if (showPrintDialog)
            report.printWithDialog(parent, printerName());
        else
            report.print(printerName());
    } catch (const AppError &error) {
        // A template error comes back as its message instead of propagating.
        return error.message();
    }
    return QString();
}

QString ReceiptPrinter::print(const ReceiptData &receipt, QWidget *parent,
                              bool showPrintDialog) const
{
    QString error;
    if (m_settings.receiptThroughTemplate) {
        error = printTemplate(receipt, parent, showPrintDialog);
    } else {
        try {
            const QString printer = printerName();
            const RawPrintJob::Result sent =
                m_sender(printer, ReceiptText::jobTitle(),
                         ReceiptText::render(receipt, m_settings.receiptColumns()));
            // The receipt waits in the queue; the cashier must know why
            // nothing comes out.
            if (sent.ok && sent.printerPaused)
                return u"小票打印机已暂停，恢复打印后才会打出小票！"_s;
            // A printer that cannot be opened is passed over in silence, as
            // the text receipt always has been.
            if (!sent.ok && sent.printerOpened)
                error = RawPrintJob::failureReason(sent, printer);
        } catch (const AppError &e) {
            error = e.message();
        }
    }
    if (error.isEmpty())
        return QString();
    // A reprint shows the actual reason after the prefix; a receipt for a new sale gets only the
    // check-the-printer message.
    return receipt.reprint ? u"打印出错,"_s + error : u"打印出错,请检查打印机是否连接！"_s;
}

} // namespace smpos

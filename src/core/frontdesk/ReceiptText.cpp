#include "core/frontdesk/ReceiptText.h"

#include "core/base/AppError.h"
#include "core/text/NumberFormat.h"

#include <QLocale>
#include <QStringEncoder>

#include <cmath>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// 32 columns: the width of a 58 mm roll printer's standard font.
const QString rule = QString(32, u'-');
const QString doubleRule = QString(32, u'=');

QString money(double value)
{
    return NumberFormat::fixed(value, 2);
}

} // namespace

QString ReceiptText::jobTitle()
{
    return u"pos print"_s;
}

QString ReceiptText::lineBreaks(const QString &stored)
{
    QString text = stored;
    return text.replace(u'/', u"\r\n"_s);
}

QString ReceiptText::plainNumber(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0)
        return u"0"_s; // also for -0
    // Fifteen significant digits, as the stored double reads back; the
    // exponent form of very small or large values is written out.
    const QString general = QLocale::c().toString(value, 'g', 15);
    if (!general.contains(u'e'))
        return general;
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    QString fixed = QLocale::c().toString(value, 'f', qMax(0, 14 - exponent));
    if (fixed.contains(u'.')) {
        while (fixed.endsWith(u'0'))
            fixed.chop(1);
        if (fixed.endsWith(u'.'))
            fixed.chop(1);
    }
    return fixed;
}

QByteArray ReceiptText::encode(const QString &text)
{
    QStringEncoder encoder("GB18030");
    if (!encoder.isValid())
        throw AppError(u"系统缺少 GB18030 字符转换，无法打印小票。"_s);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        throw AppError(u"小票内容无法转换为 GB18030。"_s);
    return bytes;
}

QString ReceiptText::text(const ReceiptData &receipt)
{
    const bool copy = receipt.reprint;
    QString out;
    const auto line = [&out](const QString &text) { out += text + u'\n'; };

    line(lineBreaks(receipt.title));
    line(rule);
    line(u"会员名称:"_s + receipt.memberName.trimmed());
    line(u"消费单号:"_s + receipt.documentNumber);
    line(u"收 银 员:"_s + receipt.operatorId);
    line(u"销售时间:"_s + receipt.printTime.toString(u"yyyy-MM-dd HH:mm:ss"_s));
    line(doubleRule);
    line(copy ? u"商品名称  单位 单价  数量  小计"_s : u"名称/编号  单位 单价  数量  小计"_s);
    line(rule);

    // The copy keeps the tighter columns it has always had, and breaks the
    // name from the numbers with CR LF.
    const QString nameEnd = copy ? u"\r\n"_s : u"\n"_s;
    const QString afterId(copy ? 2 : 4, u' ');
    const QString afterUnit(copy ? 3 : 5, u' ');
    const QString afterPrice(copy ? 2 : 5, u' ');
    const QString afterQuantity(copy ? 1 : 3, u' ');
    for (const ReceiptLine &l : receipt.lines) {
        out += l.goodsName + nameEnd;
        line(l.goodsId.left(10) + afterId + l.unit + afterUnit + plainNumber(l.unitPrice) +
             afterPrice + plainNumber(l.quantity) + afterQuantity + plainNumber(l.amount));
    }
    line(rule);

    line(u"应收金额："_s + money(receipt.billAmount));
    line(u"顾客付款："_s + money(receipt.received));
    line(u"找    零："_s + money(copy ? 0.0 : receipt.change));
    line(u"优惠金额："_s + money(receipt.discount));

    if (!copy) {
        line(u"-----------付款方式-------------"_s);
        for (const ReceiptPayment &p : receipt.payments)
            line(p.modeName + u"    "_s + money(p.amount));
        if (receipt.storedValueBalance) {
            line(u"-----------帐号余额-------------"_s);
            line(u"余额：  "_s + money(*receipt.storedValueBalance));
        }
    }

    line(doubleRule);
    line(lineBreaks(receipt.footer));
    // Feeds the paper past the tear bar.
    out += QString(5, u'\n');
    return out;
}

QByteArray ReceiptText::render(const ReceiptData &receipt)
{
    return encode(text(receipt));
}

} // namespace smpos

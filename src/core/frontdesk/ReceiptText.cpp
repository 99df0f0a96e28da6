#include "core/frontdesk/ReceiptText.h"

#include "core/base/AppError.h"
#include "core/text/NumberFormat.h"

#include <QLocale>
#include <QStringEncoder>

#include <bitset>
#include <cmath>
#include <iconv.h>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

QString money(double value)
{
    return NumberFormat::fixed(value, 2);
}

// A rule across the paper.
QString rule(int columns, QChar c = u'-')
{
    return QString(columns, c);
}

// A rule with a caption near its middle, "-----------付款方式-------------"
// on 32 columns: two dashes more on the right, as it has always printed.
QString captionRule(const QString &caption, int columns)
{
    const int dashes = qMax(0, columns - ReceiptText::width(caption));
    const int left = qMax(0, dashes / 2 - 1);
    return rule(left) + caption + rule(dashes - left);
}

// GB2312 gives its codes in rows and cells of 94, both bytes 0xA1..0xFE, and
// leaves many empty: parts of rows 2 and 4 to 9, rows 10 to 15, the end of
// row 55 and rows 88 to 94. glibc's converter knows which ones are taken; its
// table is read once.
constexpr int Gb2312Side = 94;
using Gb2312Table = std::bitset<Gb2312Side * Gb2312Side>;

Gb2312Table readGb2312Table()
{
    Gb2312Table defined;
    const iconv_t cd = iconv_open("UTF-8", "GB2312");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return defined;
    for (int row = 0; row < Gb2312Side; ++row) {
        for (int cell = 0; cell < Gb2312Side; ++cell) {
            char code[2] = {char(0xA1 + row), char(0xA1 + cell)};
            char decoded[8];
            char *in = code;
            char *out = decoded;
            size_t inLeft = sizeof code;
            size_t outLeft = sizeof decoded;
            defined[row * Gb2312Side + cell] =
                iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return defined;
}

const Gb2312Table &gb2312Table()
{
    static const Gb2312Table table = readGb2312Table();
    if (table.none())
        throw AppError(u"系统缺少 GB2312 字符转换，无法打印小票。"_s);
    return table;
}

bool isGb2312(const QByteArray &bytes)
{
    if (bytes.size() != 2)
        return false;
    const int row = static_cast<unsigned char>(bytes[0]) - 0xA1;
    const int cell = static_cast<unsigned char>(bytes[1]) - 0xA1;
    return row >= 0 && row < Gb2312Side && cell >= 0 && cell < Gb2312Side &&
           gb2312Table()[row * Gb2312Side + cell];
}

// Characters that take two columns wherever they are printed: the CJK
// scripts, the full-width forms and the pictographs.
bool isWide(char32_t c)
{
    static constexpr char32_t ranges[][2] = {
        {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
        {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
        {0xFFE0, 0xFFE6},   {0x16FE0, 0x18AFF}, {0x1B000, 0x1B2FF}, {0x1F200, 0x1F2FF},
        {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF},
        {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD}};
    for (const auto &range : ranges) {
        if (c >= range[0] && c <= range[1])
            return true;
    }
    return false;
}

// The length in UTF-16 units of the character at i: 2 for a surrogate pair.
qsizetype characterLength(QStringView text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

QStringEncoder gb18030Encoder()
{
    QStringEncoder encoder("GB18030");
    if (!encoder.isValid())
        throw AppError(u"系统缺少 GB18030 字符转换，无法打印小票。"_s);
    return encoder;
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

QString ReceiptText::printable(const QString &text)
{
    QStringEncoder encoder = gb18030Encoder();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = characterLength(text, i);
        const QStringView character = QStringView(text).mid(i, length);
        const char32_t c = length == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1])
                                       : char32_t(text[i].unicode());
        i += length;
        if (c == u'\r' || c == u'\n' || (c >= 0x20 && c < 0x7F)) {
            out += character;
        } else if (c < 0x80 || QChar::isSurrogate(c)) {
            // Other control bytes would reach the printer as commands.
            out += u'?';
        } else if (isGb2312(encoder.encode(character))) {
            // GB2312's codes are GB18030's codes for the same characters.
            out += character;
        } else {
            out += isWide(c) ? u'□' : u'?';
        }
    }
    return out;
}

int ReceiptText::width(QStringView printable)
{
    int columns = 0;
    for (qsizetype i = 0; i < printable.size(); i += characterLength(printable, i)) {
        const QChar c = printable[i];
        if (c != u'\r' && c != u'\n')
            columns += c.unicode() < 0x80 ? 1 : 2;
    }
    return columns;
}

QString ReceiptText::wrap(const QString &printable, int columns)
{
    QString out;
    out.reserve(printable.size());
    int used = 0;
    for (qsizetype i = 0; i < printable.size();) {
        const qsizetype length = characterLength(printable, i);
        const QStringView character = QStringView(printable).mid(i, length);
        i += length;
        const int needed = width(character);
        if (needed == 0) {
            // CR or LF: the printer starts again at the left edge.
            used = 0;
        } else if (used > 0 && used + needed > columns) {
            // The printer would break here itself, inside a character if
            // its two bytes straddle the edge.
            out += u'\n';
            used = 0;
        }
        out += character;
        used += needed;
    }
    return out;
}

QByteArray ReceiptText::encode(const QString &text)
{
    QStringEncoder encoder = gb18030Encoder();
    QByteArray bytes = encoder.encode(printable(text));
    if (encoder.hasError())
        throw AppError(u"小票内容无法转换为 GB2312。"_s);
    return bytes;
}

QString ReceiptText::text(const ReceiptData &receipt, int columns)
{
    const bool copy = receipt.reprint;
    QString out;
    const auto line = [&out](const QString &text) { out += text + u'\n'; };

    line(lineBreaks(receipt.title));
    line(rule(columns));
    line(u"会员名称:"_s + receipt.memberName.trimmed());
    line(u"消费单号:"_s + receipt.documentNumber);
    line(u"收 银 员:"_s + receipt.operatorId);
    line(u"销售时间:"_s + receipt.printTime.toString(u"yyyy-MM-dd HH:mm:ss"_s));
    line(rule(columns, u'='));
    line(copy ? u"商品名称  单位 单价  数量  小计"_s : u"名称/编号  单位 单价  数量  小计"_s);
    line(rule(columns));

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
    line(rule(columns));

    line(u"应收金额："_s + money(receipt.billAmount));
    line(u"顾客付款："_s + money(receipt.received));
    line(u"找    零："_s + money(copy ? 0.0 : receipt.change));
    line(u"优惠金额："_s + money(receipt.discount));

    if (!copy) {
        line(captionRule(u"付款方式"_s, columns));
        for (const ReceiptPayment &p : receipt.payments)
            line(p.modeName + u"    "_s + money(p.amount));
        if (receipt.storedValueBalance) {
            line(captionRule(u"帐号余额"_s, columns));
            line(u"余额：  "_s + money(*receipt.storedValueBalance));
        }
    }

    line(rule(columns, u'='));
    line(lineBreaks(receipt.footer));
    // Feeds the paper past the tear bar.
    out += QString(5, u'\n');
    return wrap(printable(out), columns);
}

QByteArray ReceiptText::render(const ReceiptData &receipt, int columns)
{
    return encode(text(receipt, columns));
}

} // namespace smpos

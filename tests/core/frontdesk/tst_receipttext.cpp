#include "core/frontdesk/ReceiptText.h"
#include "core/text/GbkCodec.h"

#include <QFile>
#include <QtTest>

#include <iconv.h>

using namespace Qt::StringLiterals;
using namespace smpos;

Q_DECLARE_METATYPE(smpos::ReceiptData)

namespace {

ReceiptLine line(const QString &id, const QString &name, const QString &unit, double price,
                 double quantity, double amount)
{
    ReceiptLine l;
    l.goodsId = id;
    l.goodsName = name;
    l.unit = unit;
    l.unitPrice = price;
    l.quantity = quantity;
    l.amount = amount;
    return l;
}

// A bill of three lines: a goods number longer than ten characters, a
// weighed quantity and an amount whose double is 3.4499… (3 × 1.15).
ReceiptData checkout()
{
    ReceiptData r;
    r.title = u"欢迎光临本店"_s;
    r.footer = u"谢谢惠顾"_s;
    r.memberId = u"000"_s;
    r.memberName = u"  散客 "_s;
    r.documentNumber = u"XS250315143001"_s;
    r.operatorId = u"0001"_s;
    r.printTime = QDateTime(QDate(2025, 3, 15), QTime(14, 30, 5));
    r.lines = {line(u"690123456789012"_s, u"可口可乐330ml"_s, u"罐"_s, 2.5, 2, 5),
               line(u"1002"_s, u"散装东北大米"_s, u"kg"_s, 4.38, 2.5, 10.95),
               line(u"1003"_s, u"双汇火腿肠"_s, u"支"_s, 1.15, 3, 3 * 1.15)};
    r.billAmount = 19.4;
    r.received = 50;
    r.change = 31;
    r.discount = 0.4;
    r.payments = {{u"现金"_s, 19}};
    return r;
}

// The same document copied from the sales lookup: the client's name, the
// document's operator and received amount; the change, payments and balance
// it is handed do not print.
ReceiptData reprint()
{
    ReceiptData r = checkout();
    r.reprint = true;
    r.memberName = u"张三"_s;
    r.operatorId = u"0003"_s;
    r.printTime = QDateTime(QDate(2025, 3, 16), QTime(9, 0, 0));
    r.received = 19;
    r.storedValueBalance = 55;
    return r;
}

// A stored-value member paying by card and cash; the name holds a character
// that only GB18030 (not GBK) can write.
ReceiptData storedValue()
{
    ReceiptData r;
    r.title = u"欢迎光临"_s;
    r.footer = u"多谢惠顾"_s;
    r.memberId = u"V0008"_s;
    r.memberName = u"李𠮷"_s;
    r.documentNumber = u"XS250315150201"_s;
    r.operatorId = u"0002"_s;
    r.printTime = QDateTime(QDate(2025, 3, 15), QTime(15, 2, 0));
    r.lines = {line(u"2001"_s, u"金龙鱼调和油5L"_s, u"桶"_s, 50, 2, 100)};
    r.billAmount = 100;
    r.received = 110;
    r.change = 10;
    r.payments = {{u"会员卡"_s, 60}, {u"现金"_s, 40}};
    r.storedValueBalance = 20;
    return r;
}

ReceiptData titleBreak()
{
    ReceiptData r;
    r.title = u"阳光超市/欢迎光临"_s;
    r.footer = u"谢谢惠顾/请保留小票/7天内凭票退换"_s;
    r.documentNumber = u"XS250316100501"_s;
    r.operatorId = u"0001"_s;
    r.printTime = QDateTime(QDate(2025, 3, 16), QTime(10, 5, 9));
    r.lines = {line(u"9001"_s, u"称重苹果"_s, u"kg"_s, 7.98, 1.235, 9.86)};
    r.billAmount = 9.86;
    r.received = 9.86;
    r.payments = {{u"微信"_s, 9.86}};
    return r;
}

// Lines wider than the 58 mm roll: a member name of 14 characters, a goods
// name of 21 whose 32nd column falls inside a character, and the default
// footer; a stored-value member, so every rule with a caption prints.
ReceiptData longLines()
{
    ReceiptData r;
    r.title = u"欢迎光临阳光超市东城区建国门外大街旗舰店/Sunshine Supermarket Flagship Store"_s;
    r.footer = u"谢谢惠顾！请当面点清钱物并保留此单作为退换货依据。"_s;
    r.memberId = u"V0019"_s;
    r.memberName = u"欧阳娜娜的好朋友张三李四王五"_s;
    r.documentNumber = u"XS250317091501"_s;
    r.operatorId = u"0001"_s;
    r.printTime = QDateTime(QDate(2025, 3, 17), QTime(9, 15, 1));
    r.lines = {line(u"6921168509256"_s, u"农夫山泉天然饮用水550ml整箱装二十四瓶"_s, u"箱"_s, 28.8,
                    2, 57.6),
               line(u"3007"_s, u"𠮷野家€牛肉饭"_s, u"份"_s, 32, 1, 32)};
    r.billAmount = 89.6;
    r.received = 100;
    r.change = 10.4;
    r.payments = {{u"会员卡"_s, 89.6}};
    r.storedValueBalance = 110.4;
    return r;
}

// Whether a printer that knows only GB2312 reads the bytes: every byte
// below 0x80 or one of GB2312's two-byte codes, none cut in half.
bool readsAsGb2312(const QByteArray &bytes)
{
    const iconv_t cd = iconv_open("UTF-8", "GB2312");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    QByteArray in = bytes;
    QByteArray out(bytes.size() * 2 + 4, Qt::Uninitialized);
    char *from = in.data();
    char *to = out.data();
    size_t fromLeft = static_cast<size_t>(in.size());
    size_t toLeft = static_cast<size_t>(out.size());
    const bool read =
        iconv(cd, &from, &fromLeft, &to, &toLeft) != static_cast<size_t>(-1) && fromLeft == 0;
    iconv_close(cd);
    return read;
}

QByteArray expectedFile(const QString &folder)
{
    QFile file(QString::fromUtf8(SMPOS_RECEIPTS_DIR) + u'/' + folder + u"/receipt.prn"_s);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing " + file.fileName().toUtf8() + '>';
    return file.readAll();
}

} // namespace

// The text receipt as the receipt printer gets it, against the committed
// bytes of each case.
class TestReceiptText : public QObject
{
    Q_OBJECT

private slots:
    void matchesExpectedFile_data()
    {
        QTest::addColumn<ReceiptData>("receipt");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("folder");
        QTest::newRow("checkout") << checkout() << 32 << u"checkout"_s;
        QTest::newRow("reprint") << reprint() << 32 << u"reprint"_s;
        QTest::newRow("stored-value member") << storedValue() << 32 << u"storedvalue"_s;
        QTest::newRow("title and footer with '/'") << titleBreak() << 32 << u"titlebreak"_s;
        QTest::newRow("long lines on 58 mm") << longLines() << 32 << u"longlines58"_s;
        QTest::newRow("long lines on 80 mm") << longLines() << 48 << u"longlines80"_s;
    }

    void matchesExpectedFile()
    {
        QFETCH(ReceiptData, receipt);
        QFETCH(int, columns);
        QFETCH(QString, folder);
        const QByteArray expected = expectedFile(folder);
        const QByteArray actual = ReceiptText::render(receipt, columns);

        // Line by line first, so a failure names the line that differs.
        const QList<QByteArray> expectedLines = expected.split('\n');
        const QList<QByteArray> actualLines = actual.split('\n');
        for (qsizetype i = 0; i < qMin(expectedLines.size(), actualLines.size()); ++i)
            QCOMPARE(GbkCodec::decodeGb18030(actualLines[i]),
                     GbkCodec::decodeGb18030(expectedLines[i]));
        QCOMPARE(actualLines.size(), expectedLines.size());
        QCOMPARE(actual, expected);
    }

    // Whatever the receipt holds, the printer gets GB2312 only, and no line
    // longer than its paper: a line's bytes are its columns.
    void linesFitThePaperInGb2312_data()
    {
        QTest::addColumn<ReceiptData>("receipt");
        QTest::addColumn<int>("columns");
        ReceiptData rare = titleBreak();
        rare.title = u"𠀀𪚥 €·—“”/喆·鿏🍜"_s;
        rare.memberName = u"𠀀𪚥 €·—“”"_s;
        rare.lines.append(line(u"𠮷野家牛肉饭套餐特大份"_s, u"喆·鿏🍜"_s, u"份"_s, 32, 1, 32));
        rare.footer = QString(40, u'喆') + u"\t\x1b@"_s;
        for (const int columns : {32, 48}) {
            QTest::addRow("checkout, %d columns", columns) << checkout() << columns;
            QTest::addRow("reprint, %d columns", columns) << reprint() << columns;
            QTest::addRow("stored-value member, %d columns", columns) << storedValue() << columns;
            QTest::addRow("long lines, %d columns", columns) << longLines() << columns;
            QTest::addRow("characters beyond GB2312, %d columns", columns) << rare << columns;
        }
    }

    void linesFitThePaperInGb2312()
    {
        QFETCH(ReceiptData, receipt);
        QFETCH(int, columns);
        const QByteArray bytes = ReceiptText::render(receipt, columns);
        QVERIFY(readsAsGb2312(bytes));
        const QList<QByteArray> lines = bytes.split('\n');
        QVERIFY(lines.size() > 20);
        for (QByteArray printed : lines) {
            printed.replace('\r', QByteArray());
            QVERIFY2(printed.size() <= columns, printed.constData());
            // Nothing but text: no byte the printer would take for a command.
            for (const char c : std::as_const(printed))
                QVERIFY(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        }
    }

    // What the GB2312 code page lacks becomes a character it has, as wide
    // as the one it stands for.
    void printable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("ASCII") << u"Cola 330ml x2"_s << u"Cola 330ml x2"_s;
        QTest::newRow("GB2312 hanzi") << u"可口可乐"_s << u"可口可乐"_s;
        QTest::newRow("GB2312 punctuation") << u"·—“”￥！"_s << u"·—“”￥！"_s;
        QTest::newRow("GB2312 pinyin letters") << u"lǜ é"_s << u"lǜ é"_s;
        QTest::newRow("beyond the BMP (GB18030 four bytes)") << u"李𠮷"_s << u"李□"_s;
        QTest::newRow("GBK only") << u"喆"_s << u"□"_s;
        QTest::newRow("newest hanzi") << u"鿏"_s << u"□"_s;
        QTest::newRow("hangul") << u"가"_s << u"□"_s;
        QTest::newRow("emoji") << u"面🍜"_s << u"面□"_s;
        QTest::newRow("euro sign") << u"€5"_s << u"?5"_s;
        QTest::newRow("small roman numeral (GBK only)") << u"ⅰ"_s << u"?"_s;
        QTest::newRow("half-width katakana") << u"ｱ"_s << u"?"_s;
        QTest::newRow("tab and ESC @ are not sent as commands") << u"a\tb\x1b@"_s << u"a?b?@"_s;
        QTest::newRow("line ends stay") << u"a\r\nb\n"_s << u"a\r\nb\n"_s;
        QTest::newRow("a lone surrogate") << QString(QChar(0xD842)) + u"x"_s << u"?x"_s;
    }

    void printable()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QCOMPARE(ReceiptText::printable(text), printed);
    }

    void encodeWritesGb2312()
    {
        // 𠮷 would be the four bytes 95 32 90 31 in GB18030.
        QCOMPARE(ReceiptText::encode(u"李𠮷a"_s), QByteArray("\xc0\xee\xa1\xf5"
                                                             "a"));
        QCOMPARE(ReceiptText::encode(u"€"_s), QByteArray("?"));
    }

    void width_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("ASCII") << u"2.5"_s << 3;
        QTest::newRow("hanzi") << u"名称"_s << 4;
        QTest::newRow("mixed") << u"名称/编号"_s << 9;
        QTest::newRow("line ends take none") << u"a\r\n名"_s << 3;
    }

    void width()
    {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QCOMPARE(ReceiptText::width(text), columns);
    }

    // Lines break at the paper's edge, before a character that would cross
    // it; what already fits stays as it is.
    void wrap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("wrapped");
        const QString a32(32, u'a');
        const QString han16(16, u'汉');
        QTest::newRow("exactly full") << a32 + u'\n' << 32 << a32 + u'\n';
        QTest::newRow("one column over") << a32 + u'b' << 32 << a32 + u"\nb"_s;
        QTest::newRow("twice over") << a32 + a32 + u"bc"_s << 32 << a32 + u'\n' + a32 + u"\nbc"_s;
        QTest::newRow("hanzi exactly full") << han16 << 32 << han16;
        QTest::newRow("a hanzi across the edge moves down")
            << u'1' + han16 << 32 << u'1' + QString(15, u'汉') + u"\n汉"_s;
        QTest::newRow("each line counts from its start")
            << a32 + u'\n' + a32 << 32 << a32 + u'\n' + a32;
        QTest::newRow("a carriage return starts the line again")
            << QString(30, u'x') + u"\r\n"_s + QString(30, u'y') << 32
            << QString(30, u'x') + u"\r\n"_s + QString(30, u'y');
        QTest::newRow("80 mm takes 48")
            << QString(25, u'汉') << 48 << QString(24, u'汉') + u"\n汉"_s;
    }

    void wrap()
    {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QFETCH(QString, wrapped);
        QCOMPARE(ReceiptText::wrap(text, columns), wrapped);
    }

    void plainNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << u"3"_s;
        QTest::newRow("one decimal") << 12.5 << u"12.5"_s;
        QTest::newRow("negative (a return)") << -2.0 << u"-2"_s;
        QTest::newRow("zero") << 0.0 << u"0"_s;
        QTest::newRow("negative zero") << -0.0 << u"0"_s;
        QTest::newRow("binary noise of 0.1 + 0.2") << 0.1 + 0.2 << u"0.3"_s;
        QTest::newRow("binary noise of 3 x 1.15") << 3 * 1.15 << u"3.45"_s;
        QTest::newRow("weighed") << 1.235 << u"1.235"_s;
        QTest::newRow("small, no exponent") << 0.00001 << u"0.00001"_s;
        QTest::newRow("small with digits") << -0.000012345 << u"-0.000012345"_s;
        QTest::newRow("large, no exponent") << 1e20 << u"100000000000000000000"_s;
        QTest::newRow("fifteen digits") << 1234567.891 << u"1234567.891"_s;
    }

    void plainNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ReceiptText::plainNumber(value), text);
    }
};

QTEST_GUILESS_MAIN(TestReceiptText)
#include "tst_receipttext.moc"

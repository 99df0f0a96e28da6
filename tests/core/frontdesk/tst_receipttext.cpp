#include "core/frontdesk/ReceiptText.h"
#include "core/text/GbkCodec.h"

#include <QFile>
#include <QtTest>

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
        QTest::addColumn<QString>("folder");
        QTest::newRow("checkout") << checkout() << u"checkout"_s;
        QTest::newRow("reprint") << reprint() << u"reprint"_s;
        QTest::newRow("stored-value member") << storedValue() << u"storedvalue"_s;
        QTest::newRow("title and footer with '/'") << titleBreak() << u"titlebreak"_s;
    }

    void matchesExpectedFile()
    {
        QFETCH(ReceiptData, receipt);
        QFETCH(QString, folder);
        const QByteArray expected = expectedFile(folder);
        const QByteArray actual = ReceiptText::render(receipt);

        // Line by line first, so a failure names the line that differs.
        const QList<QByteArray> expectedLines = expected.split('\n');
        const QList<QByteArray> actualLines = actual.split('\n');
        for (qsizetype i = 0; i < qMin(expectedLines.size(), actualLines.size()); ++i)
            QCOMPARE(GbkCodec::decodeGb18030(actualLines[i]),
                     GbkCodec::decodeGb18030(expectedLines[i]));
        QCOMPARE(actualLines.size(), expectedLines.size());
        QCOMPARE(actual, expected);
    }

    // Every line comes back from the printer's code page unchanged, also
    // characters beyond GBK and the euro sign.
    void everyLineRoundTrips_data()
    {
        QTest::addColumn<ReceiptData>("receipt");
        QTest::newRow("checkout") << checkout();
        QTest::newRow("reprint") << reprint();
        QTest::newRow("stored-value member") << storedValue();
        ReceiptData rare = titleBreak();
        rare.memberName = u"𠀀𪚥 €·—“”"_s;
        rare.lines.append(line(u"𠮷野家牛肉饭套餐特大份"_s, u"喆·鿏🍜"_s, u"份"_s, 32, 1, 32));
        QTest::newRow("characters beyond GBK") << rare;
    }

    void everyLineRoundTrips()
    {
        QFETCH(ReceiptData, receipt);
        const QStringList lines = ReceiptText::text(receipt).split(u'\n');
        QVERIFY(lines.size() > 20);
        for (const QString &line : lines) {
            const QByteArray bytes = ReceiptText::encode(line);
            QCOMPARE(GbkCodec::decodeGb18030(bytes), line);
        }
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

/*
 * Checks Rights and Session together: the stored rights text is parsed into ids and joined back,
 * rows of rights are put into tree order, and Session answers hasRight from the parsed ids until
 * reset clears them.
 */
#include "core/app/Session.h"
#include "core/data/Rights.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

class TestRights : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids");
        // The stored separator is CR LF.
        QTest::newRow("two lines") << u"101\r\n102"_s << QStringList{u"101"_s, u"102"_s};
        // A lone trailing CR is dropped together with the empty parts.
        QTest::newRow("trailing carriage return")
            << u"101\r\n102\r"_s << QStringList{u"101"_s, u"102"_s};
        QTest::newRow("trailing line breaks")
            << u"101\r\n102\r\n\r\n"_s << QStringList{u"101"_s, u"102"_s};
        QTest::newRow("starts with a line break") << u"\r\n119"_s << QStringList{u"119"_s};
        // A bare LF splits as well.
        QTest::newRow("bare line feeds") << u"101\n102"_s << QStringList{u"101"_s, u"102"_s};
        // A null text parses to no ids.
        QTest::newRow("empty") << QString() << QStringList{};
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        QCOMPARE(Rights::parse(text), ids);
    }

    void joinWritesNoTrailingBreak()
    {
        // join adds nothing after the last id, so parse gives back the same list.
        QCOMPARE(Rights::join({u"100"_s, u"101"_s}), u"100\r\n101"_s);
        QCOMPARE(Rights::parse(Rights::join({u"100"_s, u"101"_s})),
                 (QStringList{u"100"_s, u"101"_s}));
    }

    void treeOrderPutsParentsBeforeChildren()
    {
        // Rows as the loader gives them: by right id, then parent id.
        const QList<RightRow> rows{
            {u"100"_s, u"业务"_s, u"0"_s},     {u"101"_s, u"销售"_s, u"100"_s},
            {u"111"_s, u"提醒"_s, u"100"_s},   {u"112"_s, u"添加提醒"_s, u"111"_s},
            {u"119"_s, u"促销"_s, u"100"_s},   {u"200"_s, u"报表"_s, u"0"_s},
            {u"201"_s, u"报表一"_s, u"200"_s},
        };
        // Each child follows its parent, and a grandchild such as 112 comes before its
        // grandparent's next child, 119.
        QCOMPARE(Rights::treeOrder(rows), (QStringList{u"100"_s, u"101"_s, u"111"_s, u"112"_s,
                                                       u"119"_s, u"200"_s, u"201"_s}));
    }

    void sessionHoldsTheRightsList()
    {
        // Session is process-wide state; login stores the operator and the parsed ids 101 and 102.
        Session::login(u"001"_s, u"收银员"_s, Rights::parse(u"101\r\n102"_s));
        QVERIFY(Session::hasRight(Right::FrontDeskSale));
        QVERIFY(!Session::hasRight(Right::PurchaseReturn));
        // reset clears the rights and the operator id, so later tests start logged out.
        Session::reset();
        QVERIFY(!Session::hasRight(Right::FrontDeskSale));
        QVERIFY(Session::operatorId().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRights)
#include "tst_rights.moc"

/*
 * Checks the file that holds the four sale-price names. `write` stores the names trimmed, as UTF-8
 * key=value lines with CRLF line ends, and refuses an incomplete set without touching the file.
 * `read` also accepts bytes from `GbkCodec`, a byte order mark and bare line feeds, and looks
 * values up either by key or by line position. The grid, proposal and editor-caption lists each
 * fall back to their own built-in texts when the file is absent. Every test works on one file
 * inside a temporary folder, and `init` deletes that file first so each test starts with no file.
 */
#include "core/base/AppError.h"
#include "core/masterdata/SalePriceNames.h"
#include "core/text/GbkCodec.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// defItem.dat: the four sale-price names as every window reads them.
class TestSalePriceNames : public QObject
{
    Q_OBJECT

private:
    // Lives for the whole run; `init` only removes the file inside it, so the folder must stay
    // valid across tests.
    QTemporaryDir m_dir;

    QString path() const { return SalePriceNames::filePath(m_dir.path()); }

    // Writes raw bytes with truncation, so a test can plant any encoding or layout before calling
    // `read`.
    void store(const QByteArray &bytes) const
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // A missing file reads as empty bytes, so a comparison fails cleanly instead of the test
    // stopping on an open error.
    QByteArray stored() const
    {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(path());
    }

    void fileLiesInTheProgramFolder()
    {
        QCOMPARE(SalePriceNames::filePath(u"/opt/shop"_s), u"/opt/shop/defItem.dat"_s);
    }

    void writeThenRead()
    {
        // Spaces and a tab around the names are trimmed on write. The expected bytes below also
        // fix the key order, saleprice1 to saleprice4, with each line ending in CRLF.
        SalePriceNames::write(path(), {u" 零售价 "_s, u"会员价"_s, u"批发价\t"_s, u"Price €4"_s});
        QCOMPARE(stored(), u"saleprice1=零售价\r\nsaleprice2=会员价\r\n"
                           "saleprice3=批发价\r\nsaleprice4=Price €4\r\n"_s.toUtf8());
        const QStringList names{u"零售价"_s, u"会员价"_s, u"批发价"_s, u"Price €4"_s};
        QCOMPARE(SalePriceNames::read(path()), std::optional<QStringList>(names));
        QCOMPARE(SalePriceNames::read(path(), SalePriceNames::Lookup::FileOrder),
                 std::optional<QStringList>(names));
        QCOMPARE(SalePriceNames::gridNames(path()), names);
        QCOMPARE(SalePriceNames::proposals(path()), names);
        // Each caption is the stored name with a full-width colon appended, so the fourth becomes
        // "Price €4：".
        QCOMPARE(SalePriceNames::editorCaptions(path()),
                 (QStringList{u"零售价："_s, u"会员价："_s, u"批发价："_s, u"Price €4："_s}));
    }

    void incompleteNamesAreRefused_data()
    {
        QTest::addColumn<QStringList>("names");
        // A name that is blank after trimming, a null last name and a list of only three names all
        // count as incomplete.
        QTest::newRow("a blank name") << QStringList{u"零售价"_s, u"  "_s, u"c"_s, u"d"_s};
        QTest::newRow("an empty last name") << QStringList{u"a"_s, u"b"_s, u"c"_s, QString()};
        QTest::newRow("three names") << QStringList{u"a"_s, u"b"_s, u"c"_s};
    }

    void incompleteNamesAreRefused()
    {
        QFETCH(QStringList, names);
        const QByteArray before =
            "saleprice1=a\r\nsaleprice2=b\r\nsaleprice3=c\r\nsaleprice4=d\r\n";
        // The valid file written first must survive byte for byte, which shows the refusal comes
        // before any write.
        store(before);
        try {
            SalePriceNames::write(path(), names);
            QFAIL("incomplete names were written");
        } catch (const AppError &error) {
            QCOMPARE(error.message(), u"请填写完整！"_s);
        }
        QCOMPARE(stored(), before);
    }

    void olderShopsFileInGb18030Reads()
    {
        const QString text = u"saleprice1=零售价\r\nsaleprice2=会员价\r\n"
                             "saleprice3=批发价\r\nsaleprice4=促销价\r\n"_s;
        // The bytes are checked to be invalid UTF-8, so `read` has to take its other decoding path
        // rather than succeed by chance as UTF-8.
        const QByteArray bytes = GbkCodec::encode(text);
        QVERIFY(!QUtf8StringView(bytes).isValidUtf8());
        store(bytes);
        const QStringList names{u"零售价"_s, u"会员价"_s, u"批发价"_s, u"促销价"_s};
        QCOMPARE(SalePriceNames::read(path()), std::optional<QStringList>(names));
        QCOMPARE(SalePriceNames::read(path(), SalePriceNames::Lookup::FileOrder),
                 std::optional<QStringList>(names));
    }

    void lookups_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("byKey");
        QTest::addColumn<QStringList>("inFileOrder");
        // By key, saleprice2 takes B from its first line and ignores the later X, while saleprice3
        // has no line and stays null. In file order the four lines give their values by position:
        // B, A, X, D.
        QTest::newRow("the first line with a key wins, a missing key is empty")
            << QByteArray("saleprice2=B\r\nsaleprice1=A\r\nsaleprice2=X\r\nsaleprice4=D")
            << QStringList{u"A"_s, u"B"_s, QString(), u"D"_s}
            << QStringList{u"B"_s, u"A"_s, u"X"_s, u"D"_s};
        // The leading byte order mark is dropped and only the first '=' splits a line, so the
        // second value keeps its own '='. The positions with no line stay null.
        QTest::newRow("short file with plain line ends and a byte order mark")
            << QByteArray("\xEF\xBB\xBFsaleprice1=甲\nsaleprice2=乙=二\n")
            << QStringList{u"甲"_s, u"乙=二"_s, QString(), QString()}
            << QStringList{u"甲"_s, u"乙=二"_s, QString(), QString()};
        // An existing but empty file still yields four null strings, unlike a missing file, which
        // yields no value at all.
        QTest::newRow("empty file") << QByteArray() << QStringList(4) << QStringList(4);
    }

    void lookups()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, byKey);
        QFETCH(QStringList, inFileOrder);
        store(content);
        QCOMPARE(SalePriceNames::read(path()), std::optional<QStringList>(byKey));
        QCOMPARE(SalePriceNames::read(path(), SalePriceNames::Lookup::FileOrder),
                 std::optional<QStringList>(inFileOrder));
    }

    void missingFileGivesBuiltInCaptions()
    {
        QVERIFY(!QFile::exists(path()));
        // With no file there is no value, and each caller supplies its own built-in texts, which
        // differ between grid, editor and proposals.
        QVERIFY(!SalePriceNames::read(path()).has_value());
        QCOMPARE(SalePriceNames::gridNames(path()),
                 (QStringList{u"售价1"_s, u"售价2"_s, u"售价3"_s, u"售价4"_s}));
        QCOMPARE(SalePriceNames::gridNames(path(), SalePriceNames::Lookup::FileOrder),
                 (QStringList{u"售价1"_s, u"售价2"_s, u"售价3"_s, u"售价4"_s}));
        QCOMPARE(SalePriceNames::editorCaptions(path()),
                 (QStringList{u"售   价1："_s, u"售   价2："_s, u"售   价3："_s, u"售   价4："_s}));
        QCOMPARE(SalePriceNames::proposals(path()),
                 (QStringList{u"售价一"_s, u"售价二"_s, u"售价三"_s, u"售价四"_s}));
    }
};

QTEST_GUILESS_MAIN(TestSalePriceNames)
#include "tst_salepricenames.moc"

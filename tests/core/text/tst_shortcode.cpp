/*
 * Tests ShortCode, which builds a search code from a name: the initial of each Chinese character's
 * reading, digits, and Latin letters, upper-casing ASCII letters but keeping the case of
 * full-width ones. make and forName take a QString. fromGbk applies the same rule to raw GBK
 * bytes, one single byte or one lead/trail pair at a time. GbkCodec::encode is checked on its own.
 * The last three slots index gbk::syllableOfCode directly by lead and trail byte to check two
 * things: symbol rows hold no reading, and the 3755 common GB 2312 characters each have a plain
 * syllable whose initial agrees with the character's place in that sorted level.
 */
#include "core/text/GbkCodec.h"
#include "core/text/GbkSyllableTable.h"
#include "core/text/ShortCode.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace smpos;

class TestShortCode : public QObject
{
    Q_OBJECT

private slots:
    void make_data();
    void make();
    void maxLength_data();
    void maxLength();
    void forName();
    void byteRule_data();
    void byteRule();
    void gbkEncoding();
    void symbolRowsHaveNoReading();
    void commonCharactersAllHaveReadings();
    void commonCharactersFollowTheirPosition();
};

void TestShortCode::make_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");

    // Blanks are dropped, each Chinese character gives one letter, and ASCII letters are
    // upper-cased.
    QTest::newRow("chinese, blank, digits, latin") << u"可口可乐 500ml"_s << u"KKKL500ML"_s;
    QTest::newRow("mixed") << u"农夫山泉550ML矿泉水x2"_s << u"NFSQ550MLKQSX2"_s;
    QTest::newRow("readings the old table lacked") << u"给力佛髟"_s << u"GLFB"_s;
    // GB 2312 level 1 by the reading it is filed under, whatever Unihan lists first.
    QTest::newRow("wine: chang, not zhang") << u"长城干红葡萄酒"_s << u"CCGHPTJ"_s;
    QTest::newRow("noodles") << u"长寿面"_s << u"CSM"_s;
    QTest::newRow("aubergine: qie, not jia") << u"茄子"_s << u"QZ"_s;
    QTest::newRow("filed under zhong, xing, le") << u"重行乐"_s << u"ZXL"_s;
    // Outside level 1 the one reading of the 2013 standard dictionary: chi.
    QTest::newRow("fermented beans") << u"老干妈风味豆豉"_s << u"LGMFWDC"_s;
    // Characters outside GB 2312, in the GBK extension, also get initials.
    QTest::newRow("gbk extension characters") << u"丂廣東鑫龥"_s << u"KGDXY"_s;
    // Greek letters give a Latin transcription, which may be two letters long.
    QTest::newRow("greek theta") << u"θ"_s << u"TH"_s;
    // Capital and small letters give the same result; psi alone gives two letters, PS.
    QTest::newRow("greek capitals and small letters") << u"ΑβΨω"_s << u"ABPSO"_s;
    // Numbered forms give their number as digits, whatever enclosing style they use.
    QTest::newRow("numbered forms, first of each") << u"ⅰ⒈⑴①㈠Ⅰ"_s << u"111111"_s;
    // Numbers above 9 give two digits, so these six symbols give twelve characters.
    QTest::newRow("numbered forms, last of each") << u"ⅹ⒛⒇⑩㈩Ⅻ"_s << u"102020101012"_s;
    QTest::newRow("capital roman twelve") << u"Ⅻ"_s << u"12"_s;
    // Full-width letters and digits map to ASCII, but unlike ASCII input they keep their case.
    QTest::newRow("full-width keeps its case") << u"ａＢ９"_s << u"aB9"_s;
    // Punctuation and blanks, full-width or not, contribute nothing, leaving an empty code.
    QTest::newRow("punctuation and blanks") << u" ，。！（）【】-_ /、※ "_s << QString();
    QTest::newRow("symbol rows") << u"〇№★"_s << QString();
    // A character outside GBK must not turn into stray digits.
    QTest::newRow("outside gbk") << u"可乐😀𠀀€1"_s << u"KL1"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestShortCode::make()
{
    QFETCH(QString, name);
    QFETCH(QString, code);
    // A limit of 100 is far above any name here, so these rows test the mapping alone.
    QCOMPARE(ShortCode::make(name, 100), code);
}

void TestShortCode::maxLength_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("code");

    QTest::newRow("cut") << u"可口可乐 500ml"_s << 4 << u"KKKL"_s;
    QTest::newRow("exactly long enough") << u"可口可乐 500ml"_s << 9 << u"KKKL500ML"_s;
    // The limit counts output characters, so it can split a two-letter transcription or a
    // two-digit number.
    QTest::newRow("cut inside a transcription") << u"θ"_s << 1 << u"T"_s;
    QTest::newRow("cut inside a number") << u"Ⅻ"_s << 1 << u"1"_s;
    // A zero or negative limit gives an empty code rather than an error.
    QTest::newRow("zero") << u"可口可乐"_s << 0 << QString();
    QTest::newRow("negative") << u"可口可乐"_s << -1 << QString();
}

void TestShortCode::maxLength()
{
    QFETCH(QString, name);
    QFETCH(int, maxLength);
    QFETCH(QString, code);
    QCOMPARE(ShortCode::make(name, maxLength), code);
}

void TestShortCode::forName()
{
    // Blanks and tabs around the name are not part of the code.
    QCOMPARE(ShortCode::forName(u"  可口可乐 500ml \t"_s), u"KKKL500ML"_s);
    // The byte length bounds the code, however many letters a character adds.
    QCOMPARE(ShortCode::forName(u"Ψ"_s), u"PS"_s);
    // ⒛ also takes two bytes, room for both digits of 20.
    QCOMPARE(ShortCode::forName(u" ⒛ "_s), u"20"_s);
}

void TestShortCode::byteRule_data()
{
    QTest::addColumn<QByteArray>("gbk");
    QTest::addColumn<QString>("code");

    // ASCII letters are upper-cased and '-' is dropped.
    QTest::newRow("ascii") << QByteArray("aZ9-") << u"AZ9"_s;
    QTest::newRow("double-byte") << QByteArray("\xB0\xA1") << u"A"_s;
    // A lead byte with nothing after it is dropped, and nothing is read past the end.
    QTest::newRow("lone high byte at the end") << QByteArray("x\x81") << u"X"_s;
    // 0x81 followed by 0x30 is not taken as a pair. 0x81 gives nothing alone, and the 0x30 and
    // 0x41 bytes then give '0' and 'A'.
    QTest::newRow("high byte before a low byte is single") << QByteArray("\x81\x30\x41") << u"0A"_s;
    // 0x80 is never a lead byte; it is dropped, and the next byte is read on its own.
    QTest::newRow("byte 0x80 is single") << QByteArray("\x80\x41") << u"A"_s;
    QTest::newRow("full-width small a") << QByteArray("\xA3\xE1") << u"a"_s;
    QTest::newRow("full-width non-letter") << QByteArray("\xA3\xA1") << QString();
    QTest::newRow("unused numbered form") << QByteArray("\xA2\xE3\xA2\xFD") << QString();
    QTest::newRow("unused greek code") << QByteArray("\xA6\xB9\xA6\xE0") << QString();
    // Row FE yields nothing, matching the check in symbolRowsHaveNoReading.
    QTest::newRow("row fe") << QByteArray("\xFE\x50\xFE\xA0") << QString();
    // Pairs beyond the table's lead and trail ranges give nothing rather than reaching outside
    // syllableOfCode.
    QTest::newRow("codes outside the table") << QByteArray("\xFF\xFF\xB0\xFF\xFE\xFF") << QString();
}

void TestShortCode::byteRule()
{
    QFETCH(QByteArray, gbk);
    QFETCH(QString, code);
    QCOMPARE(ShortCode::fromGbk(gbk, 100), code);
}

void TestShortCode::gbkEncoding()
{
    // Each Chinese character becomes two bytes, while ASCII stays one byte each.
    QCOMPARE(GbkCodec::encode(u"可乐 a"_s), QByteArray("\xBF\xC9\xC0\xD6 a"));
    QCOMPARE(GbkCodec::encode(u"Ⅻθａ"_s), QByteArray("\xA2\xFC\xA6\xC8\xA3\xE1"));
    // A character GBK cannot hold becomes a single '?', even when it is a surrogate pair of two
    // UTF-16 units.
    QCOMPARE(GbkCodec::encode(u"a😀b𠀀"_s), QByteArray("a?b?"));
    QCOMPARE(GbkCodec::encode(QString()), QByteArray());
}

void TestShortCode::symbolRowsHaveNoReading()
{
    // Leads A1 through A9 and FE are symbol rows; every trail in them must map to syllable 0.
    for (int lead : {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xFE}) {
        for (int trail = gbk::firstTrail; trail <= gbk::lastTrail; ++trail) {
            // The flat index gives each lead trailsPerLead slots, counted from firstLead, and the
            // trail is offset by firstTrail.
            const int code = (lead - gbk::firstLead) * gbk::trailsPerLead + trail - gbk::firstTrail;
            if (gbk::syllableOfCode[code] != 0)
                QFAIL(qPrintable(u"code %1 has a reading"_s.arg(lead << 8 | trail, 0, 16)));
        }
    }
}

void TestShortCode::commonCharactersAllHaveReadings()
{
    // The 3755 common characters of GB 2312 (B0A1..D7F9), and the syllable
    // list holds only plain syllables.
    for (int lead = 0xB0; lead <= 0xD7; ++lead) {
        // Rows B0 to D6 hold 94 trails each (A1..FE), and D7 stops at F9, giving 39 * 94 + 89 =
        // 3755 codes.
        for (int trail = 0xA1; trail <= (lead == 0xD7 ? 0xF9 : 0xFE); ++trail) {
            const int code = (lead - gbk::firstLead) * gbk::trailsPerLead + trail - gbk::firstTrail;
            const int syllable = gbk::syllableOfCode[code];
            // Syllable 0 means no reading, so valid entries run from 1 to syllableCount; an empty
            // string there also counts as missing.
            if (syllable < 1 || syllable > gbk::syllableCount ||
                QByteArray(gbk::syllables[syllable]).isEmpty())
                QFAIL(qPrintable(u"code %1 has no reading"_s.arg(lead << 8 | trail, 0, 16)));
        }
    }
    // Entry 0 is skipped, matching the 1-based numbering above.
    for (int i = 1; i <= gbk::syllableCount; ++i) {
        for (const char *c = gbk::syllables[i]; *c; ++c)
            QVERIFY2(*c >= 'a' && *c <= 'z', gbk::syllables[i]);
    }
}

void TestShortCode::commonCharactersFollowTheirPosition()
{
    // GB 2312 sorts level 1 by reading; these codes begin each initial letter.
    const struct
    {
        int code;
        char letter;
    } starts[] = {{0xB0A1, 'A'}, {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'},
                  {0xB7A2, 'F'}, {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'},
                  {0xC0AC, 'L'}, {0xC2E8, 'M'}, {0xC4C3, 'N'}, {0xC5B6, 'O'}, {0xC5BE, 'P'},
                  {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'}, {0xCBFA, 'T'}, {0xCDDA, 'W'},
                  {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'}};
    // The loop counts the codes it visits, so a bound error in the row ranges shows up against
    // 3755.
    int checked = 0;
    for (int lead = 0xB0; lead <= 0xD7; ++lead) {
        for (int trail = 0xA1; trail <= (lead == 0xD7 ? 0xF9 : 0xFE); ++trail) {
            const int code = lead << 8 | trail;
            char letter = 0;
            // starts is ascending, so the last entry not above code supplies the letter. I, U and
            // V begin no syllable and have no entry.
            for (const auto &start : starts) {
                if (start.code <= code)
                    letter = start.letter;
            }
            QByteArray gbk(1, char(lead));
            gbk += char(trail);
            // A limit of 2 covers the pair's two bytes, so exactly one initial is expected and
            // anything longer fails the compare.
            const QString got = ShortCode::fromGbk(gbk, 2);
            const QString expected(QLatin1Char{letter});
            if (got != expected)
                QFAIL(qPrintable(u"code %1 gives %2, expected %3"_s.arg(QString::number(code, 16),
                                                                        got, expected)));
            // Only reached when the code matched, because QFAIL returns from the slot.
            ++checked;
        }
    }
    QCOMPARE(checked, 3755);
}

QTEST_GUILESS_MAIN(TestShortCode)
#include "tst_shortcode.moc"

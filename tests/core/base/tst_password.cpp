/*
 * Checks that Password::hash turns a password into stored text that Password::verify accepts only
 * for the same typed text, with case and non-Latin characters kept as typed. Hashing one password
 * twice gives two different texts, and neither contains the password. A stored value that is not a
 * hash is accepted only when both it and the typed text are empty.
 */
#include "core/base/Password.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

class TestPassword : public QObject
{
    Q_OBJECT

private slots:
    void verify_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right") << u"abc123"_s << u"abc123"_s << true;
        QTest::newRow("wrong") << u"abc123"_s << u"abc124"_s << false;
        QTest::newRow("case counts") << u"Abc"_s << u"abc"_s << false;
        // Blanks and the empty password are in tst_operators' passwordIsTakenAsTyped,
        // through every place a password is set or checked.
        QTest::newRow("Chinese password") << u"密码一"_s << u"密码一"_s << true;
    }

    void verify()
    {
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        // Each row hashes its own password first, so verify is always checked against a freshly
        // salted value rather than a fixed string.
        const QString stored = Password::hash(password);
        QCOMPARE(Password::verify(stored, typed), accepted);
    }

    void storedTextIsASaltedHash()
    {
        const QString first = Password::hash(u"abc123"_s);
        const QString second = Password::hash(u"abc123"_s);
        QVERIFY(Password::isHash(first));
        QVERIFY(!first.contains(u"abc123"_s));
        QVERIFY(first != second); // a new salt every time
        // Even the empty password hashes to text that isHash recognises.
        QVERIFY(Password::isHash(Password::hash(QString())));
    }

    void storedTextThatIsNoHash_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty stored value is the empty password") << QString() << QString() << true;
        QTest::newRow("empty stored value, something typed") << QString() << u"x"_s << false;
        // A stored value that isHash would reject is never compared as clear text, even when it
        // equals what was typed.
        QTest::newRow("clear text is never accepted") << u"abc"_s << u"abc"_s << false;
    }

    void storedTextThatIsNoHash()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QCOMPARE(Password::verify(stored, typed), accepted);
    }
};

QTEST_GUILESS_MAIN(TestPassword)
#include "tst_password.moc"

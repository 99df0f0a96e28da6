/*
 * Tests Operators, the logic behind login, the operator editor, enabling, deleting, password
 * change and unlock, on the database engine ctest names. addOperator writes workerinfo rows
 * directly, so each test picks the stored password form: empty text, a null value, clear text or a
 * Password::hash. Session is process-wide state that a successful login replaces and cleanup
 * resets after each test. Data-driven tests share one shop across their rows through FunctionShop
 * and seed it only when get reports that it was just made; other tests build their own TestShop. A
 * refusal comes back as an optional with a message and a focus field, and an empty one means
 * success.
 */
#include "FunctionShop.h"
#include "TestShop.h"

#include "core/app/Operators.h"
#include "core/app/Session.h"
#include "core/base/AppError.h"
#include "core/base/Password.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

using Field = Operators::Field;
using Mode = Operators::EditMode;

// Registering both enums lets them be test data columns and QFETCH targets.
Q_DECLARE_METATYPE(Operators::Field)
Q_DECLARE_METATYPE(Operators::EditMode)

// Login, the editor's save, enabling, deleting, password change and unlock, on
// the engine ctest names.
class TestOperators : public QObject
{
    Q_OBJECT

private:
    // Shared by the rows of a data-driven test; cleanupTestCase releases it.
    FunctionShop m_shops;

    // storedPsw is written as given, without hashing; rights default to two codes separated by
    // CRLF.
    static void addOperator(Database &db, const QString &id, const QString &name,
                            const QVariant &storedPsw, bool active = true,
                            const QString &rights = u"101\r\n102"_s)
    {
        db.execute(u"insert into workerinfo(workerid,workername,tel,mobile,cardcode,remark,isoper,"
                   "psw,rights) values(:wid,:wn,'','','','',:isp,:psw,:rt)"_s,
                   {id, name, active, storedPsw, rights});
    }

    static QString storedPsw(Database &db, const QString &id)
    {
        const auto rs = db.query(u"select psw from workerinfo where workerid=:wid"_s, {id});
        // Empty text when the operator does not exist.
        return rs.isEmpty() ? QString() : rs.text(u"psw"_s);
    }

    static int logRows(Database &db)
    {
        const auto rs = db.query(u"select count(*) as n from syslog"_s);
        return rs.isEmpty() ? 0 : rs.integer(u"n"_s);
    }

    static Operators::Input input(const QString &id, const QString &name, const QString &psw,
                                  const QString &confirmation)
    {
        // Telephone and remark come padded with blanks so the tests can see save trim them.
        return {id, name, u" 555-1234 "_s, u" 早班 "_s, psw, confirmation, u"101\r\n102"_s};
    }

private slots:
    // Runs after each test and each data row, so none starts with an operator logged in.
    void cleanup() { Session::reset(); }
    void cleanupTestCase() { m_shops.release(); }

    // A password is taken exactly as typed wherever it is set (added, changed
    // to, edited to) and wherever it is checked (login, unlock, the old
    // password of a change): it opens with what was typed and not with the
    // near miss. One Argon2 hash per way of setting it, so few rows.
    void passwordIsTakenAsTyped_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("nearMiss");
        QTest::newRow("trailing blank") << u"Ab 1 "_s << u"Ab 1"_s;
        QTest::newRow("leading blank") << u" lead"_s << u"lead"_s;
        QTest::newRow("empty") << u""_s << u" "_s;
        QTest::newRow("blanks only") << u"  "_s << u""_s;
    }

    void passwordIsTakenAsTyped()
    {
        QFETCH(QString, password);
        QFETCH(QString, nearMiss);
        // Rows share the shop; each starts from the administrator alone.
        Database &db = m_shops.get().db();
        // Every row clears the other operators and the log, so 001 to 003 can be added again in
        // each row.
        db.execute(u"delete from workerinfo where workerid<>'000'"_s);
        db.execute(u"delete from syslog"_s);
        // 002 and 003 start with the empty password (an empty stored value).
        addOperator(db, u"002"_s, u"店长"_s, u""_s);
        addOperator(db, u"003"_s, u"会计"_s, u""_s);
        Operators ops(db);

        // The password is set three ways: added with 001, changed from empty for 002 and edited
        // for 003.
        QVERIFY(!ops.save(Mode::Add, input(u"001"_s, u"收银员"_s, password, password)));
        // A null old password matches 002's empty stored value.
        QVERIFY(!ops.changePassword(u"002"_s, QString(), password, password));
        // In the "empty" row both inputs are empty, which keeps the stored
        // password: the empty one as well.
        QVERIFY(!ops.save(Mode::Edit, input(u"003"_s, u"会计"_s, password, password)));
        // A trimmed store would miss the typed password; the empty one has
        // nothing to trim.
        for (const QString &id : {u"001"_s, u"002"_s, u"003"_s})
            QVERIFY2(ops.unlocks(id, password), qPrintable(id));
        // The near miss differs by a blank, or in the empty rows by one blank against none.
        QVERIFY(!ops.unlocks(u"001"_s, nearMiss));

        const auto refused = ops.login({u"001"_s, u"收银员"_s}, nearMiss);
        QVERIFY(refused);
        // A refused login leaves the session empty, as no operator was logged in.
        QCOMPARE(refused->message, u"对不起，密码错误！"_s);
        QVERIFY(Session::operatorId().isEmpty());
        QVERIFY(!ops.login({u"001"_s, u"收银员"_s}, password));
        QCOMPARE(Session::operatorId(), u"001"_s);

        // The old password of a change is checked as typed too, so a password
        // ending in a blank can be changed.
        const auto wrongOld = ops.changePassword(u"001"_s, nearMiss, u"新"_s, u"新"_s);
        QVERIFY(wrongOld);
        QCOMPARE(wrongOld->message, u"原始密码不正确！"_s);
        QCOMPARE(wrongOld->focus, Field::OldPassword);
        QVERIFY(!ops.changePassword(u"001"_s, password, u"新"_s, u"新"_s));
        // After the change the old password no longer unlocks.
        QVERIFY(!ops.unlocks(u"001"_s, password));
    }

    void loginListHoldsActiveOperatorsByName()
    {
        TestShop shop;
        addOperator(shop.db(), u"002"_s, u"王五"_s, QString());
        addOperator(shop.db(), u"003"_s, u"李四"_s, QString(), false);
        addOperator(shop.db(), u"004"_s, u"Alice"_s, QString());
        // Holds the administrator and the active operators added here, ordered by name.
        const QList<Operators::Entry> list = Operators(shop.db()).activeOperators();
        QStringList names;
        for (const auto &e : list)
            names << e.name;
        // The database orders names by its own collation; the disabled one is out.
        QCOMPARE(names.size(), 3);
        // The Latin name sorts first under the database collation, and its id comes with it.
        QCOMPARE(names.first(), u"Alice"_s);
        QVERIFY(names.contains(u"系统管理员"_s));
        QVERIFY(names.contains(u"王五"_s));
        QVERIFY(!names.contains(u"李四"_s));
        QCOMPARE(list.first().id, u"004"_s);
    }

    // What a login does besides checking the password: the session, its rights
    // and the log row, or the refusal that leaves the previous session. Stored
    // values that are no hash need none to be made.
    void login_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // Empty text and null both accept an empty box; clear text is refused even when the same
        // text is typed.
        QTest::newRow("empty stored value, empty box") << QVariant(u""_s) << QString() << true;
        QTest::newRow("missing stored value, empty box")
            << QVariant(QMetaType::fromType<QString>()) << QString() << true;
        QTest::newRow("clear text stored, same typed") << QVariant(u"123"_s) << u"123"_s << false;
    }

    void login()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        TestShop shop;
        Database &db = shop.db();
        // The rights text has empty lines at both ends; the session keeps only 101 and 119.
        addOperator(db, u"007"_s, u"收银员"_s, stored, true, u"\r\n101\r\n119\r\n"_s);
        // An earlier session, so a refusal can be seen to keep it.
        Session::login(u"000"_s, u"系统管理员"_s, {u"401"_s});

        const auto refusal = Operators(db).login({u"007"_s, u"收银员"_s}, typed);
        QCOMPARE(!refusal, accepted);
        if (accepted) {
            QCOMPARE(Session::operatorId(), u"007"_s);
            QCOMPARE(Session::operatorName(), u"收银员"_s);
            QCOMPARE(Session::rights(), (QStringList{u"101"_s, u"119"_s}));
            const auto log = db.query(u"select * from syslog"_s);
            QVERIFY(!log.isEmpty());
            QCOMPARE(log.count(), 1);
            QCOMPARE(log.text(u"eventtype"_s), u"操作员登录"_s);
            QCOMPARE(log.text(u"eventcontent"_s), u"【收银员】登录！"_s);
            QCOMPARE(log.text(u"operid"_s), u"007"_s);
            // The event date is nineteen characters, a date and time to the second.
            QCOMPARE(log.text(u"eventdate"_s).size(), 19);
        } else {
            QCOMPARE(refusal->message, u"对不起，密码错误！"_s);
            QCOMPARE(refusal->focus, Field::Password);
            QCOMPARE(Session::operatorId(), u"000"_s);
            QCOMPARE(Session::rights(), QStringList{u"401"_s});
            // A refused login writes no log row.
            QCOMPARE(logRows(db), 0);
        }
    }

    void freshAdministratorLogsInWithEmptyPassword()
    {
        TestShop shop;
        QVERIFY(!Operators(shop.db()).login({u"000"_s, u"系统管理员"_s}, QString()));
        QCOMPARE(Session::operatorId(), u"000"_s);
        // The default administrator has the Settings right once logged in.
        QVERIFY(Session::hasRight(Right::Settings));
    }

    void loginRefusals()
    {
        TestShop shop;
        Operators ops(shop.db());
        // An empty entry, as when the login list is empty.
        const auto none = ops.login({}, QString());
        QVERIFY(none);
        QCOMPARE(none->message, u"没有可登录的操作员！"_s);
        // An id no longer in the table gets the same message as a wrong password.
        const auto gone = ops.login({u"404"_s, u"不在了"_s}, QString());
        QVERIFY(gone);
        QCOMPARE(gone->message, u"对不起，密码错误！"_s);
        // Disabled after the login list was filled: the right password is not enough.
        addOperator(shop.db(), u"008"_s, u"停用者"_s, u""_s, false);
        const auto disabled = ops.login({u"008"_s, u"停用者"_s}, QString());
        QVERIFY(disabled);
        QCOMPARE(disabled->message, u"该操作员已停用，不能登录！"_s);
        QVERIFY(Session::operatorId().isEmpty());
        QCOMPARE(logRows(shop.db()), 0);
    }

    void failedLogWriteKeepsThePreviousOperator()
    {
        TestShop shop;
        Database &db = shop.db();
        // A real hash of the empty password, so the login would pass if the log could be written.
        addOperator(db, u"007"_s, u"收银员"_s, Password::hash(QString()));
        Session::login(u"000"_s, u"系统管理员"_s, {u"401"_s});
        // Without syslog the log write throws DbError, and the session must still be the
        // administrator's: it changes only after the log row is in.
        db.execute(u"drop table syslog"_s);
        QVERIFY_THROWS_EXCEPTION(DbError, Operators(db).login({u"007"_s, u"收银员"_s}, QString()));
        QCOMPARE(Session::operatorId(), u"000"_s);
        QCOMPARE(Session::operatorName(), u"系统管理员"_s);
        QCOMPARE(Session::rights(), QStringList{u"401"_s});
    }

    void saveRefusals_data()
    {
        QTest::addColumn<Operators::EditMode>("mode");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("psw");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Operators::Field>("focus");
        // Each row also breaks every later rule, so only the order picks the message.
        QTest::newRow("blank id") << Mode::Add << u"  "_s << u""_s << u"a"_s << u"b"_s
                                  << u"请填写编号！"_s << Field::Id;
        QTest::newRow("blank name") << Mode::Add << u"001"_s << u" "_s << u"a"_s << u"b"_s
                                    << u"请填写姓名！"_s << Field::Name;
        // Password and confirmation are compared untrimmed, so a trailing blank makes them differ.
        QTest::newRow("passwords differ by a blank")
            << Mode::Add << u"001"_s << u"收银员"_s << u"a"_s << u"a "_s << u"输入密码不一致！"_s
            << Field::Password;
        // In edit mode a typed password with an empty confirmation is still a mismatch; only both
        // empty keeps the stored one.
        QTest::newRow("passwords differ in edit mode")
            << Mode::Edit << u"001"_s << u"收银员"_s << u"a"_s << QString() << u"输入密码不一致！"_s
            << Field::Password;
        // The id is trimmed before the check, so " 001 " collides with the seeded 001.
        QTest::newRow("id taken") << Mode::Add << u" 001 "_s << u"新人"_s << u"x"_s << u"x"_s
                                  << u"此编号已存在，请更换编号！"_s << Field::Id;
        QTest::newRow("edited operator gone") << Mode::Edit << u"404"_s << u"新人"_s << u"x"_s
                                              << u"x"_s << u"此操作员已不存在！"_s << Field::Id;
    }

    void saveRefusals()
    {
        QFETCH(Operators::EditMode, mode);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, psw);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(Operators::Field, focus);
        bool made = false;
        // The shop is seeded once; every row checks that 001 is unchanged and that only the
        // administrator and 001 exist.
        Database &db = m_shops.get(&made).db();
        if (made)
            addOperator(db, u"001"_s, u"收银员"_s, u""_s);
        const auto refusal = Operators(db).save(mode, input(id, name, psw, confirmation));
        QVERIFY(refusal);
        QCOMPARE(refusal->message, message);
        QCOMPARE(refusal->focus, focus);
        const auto rs = db.query(u"select * from workerinfo where workerid='001'"_s);
        QCOMPARE(rs.text(u"workername"_s), u"收银员"_s);
        QCOMPARE(rs.text(u"psw"_s), u""_s);
        QCOMPARE(db.query(u"select count(*) as n from workerinfo"_s).integer(u"n"_s), 2);
    }

    void addStoresTrimmedFieldsAndAHash()
    {
        TestShop shop;
        Database &db = shop.db();
        // Id, name, telephone and remark are stored trimmed; the password is stored as a hash,
        // never as typed.
        QVERIFY(!Operators(db).save(Mode::Add, input(u" 005 "_s, u" 赵六 "_s, u"pw"_s, u"pw"_s)));
        const auto rs = db.query(u"select * from workerinfo where workerid='005'"_s);
        QVERIFY(!rs.isEmpty());
        QCOMPARE(rs.text(u"workerid"_s), u"005"_s);
        QCOMPARE(rs.text(u"workername"_s), u"赵六"_s);
        QCOMPARE(rs.text(u"tel"_s), u"555-1234"_s);
        QCOMPARE(rs.text(u"remark"_s), u"早班"_s);
        QCOMPARE(rs.value(u"mobile"_s), QVariant(u""_s));
        QCOMPARE(rs.value(u"cardcode"_s), QVariant(u""_s));
        QVERIFY(rs.boolean(u"isoper"_s));
        QCOMPARE(rs.text(u"rights"_s), u"101\r\n102"_s);
        QVERIFY(Password::isHash(rs.text(u"psw"_s)));
    }

    void addWithEmptyInputsStoresEmptyText()
    {
        TestShop shop;
        Database &db = shop.db();
        // Empty braces give null strings, which are stored as empty text rather than NULL.
        QVERIFY(!Operators(db).save(Mode::Add, {u"006"_s, u"钱七"_s, {}, {}, {}, {}, {}}));
        const auto rs = db.query(u"select * from workerinfo where workerid='006'"_s);
        QCOMPARE(rs.value(u"tel"_s), QVariant(u""_s));
        QCOMPARE(rs.value(u"remark"_s), QVariant(u""_s));
        QCOMPARE(rs.value(u"rights"_s), QVariant(u""_s));
        // With both password inputs empty, the stored password opens with an empty box.
        QVERIFY(Operators(db).unlocks(u"006"_s, QString()));
    }

    void editStoresTrimmedFieldsAndKeepsAnUntypedPassword()
    {
        TestShop shop;
        Database &db = shop.db();
        const QString hash = Password::hash(u"old"_s);
        addOperator(db, u"001"_s, u"收银员"_s, hash);
        Operators::Input in = input(u"001"_s, u" 收银一号 "_s, {}, {});
        in.rights = u"201"_s;
        QVERIFY(!Operators(db).save(Mode::Edit, in));
        const auto rs = db.query(u"select * from workerinfo where workerid='001'"_s);
        QCOMPARE(rs.text(u"workername"_s), u"收银一号"_s);
        QCOMPARE(rs.text(u"tel"_s), u"555-1234"_s);
        QCOMPARE(rs.text(u"remark"_s), u"早班"_s);
        QCOMPARE(rs.text(u"rights"_s), u"201"_s);
        // The editor never shows the hash: both password inputs left empty keep it.
        QCOMPARE(rs.text(u"psw"_s), hash);
    }

    void editKeepsAdministratorNameAndRights()
    {
        TestShop shop;
        Database &db = shop.db();
        const QString rights =
            db.query(u"select rights from workerinfo where workerid='000'"_s).text(u"rights"_s);
        QVERIFY(rights.contains(u"401"_s));
        Operators::Input in = input(u"000"_s, u"老板"_s, u"boss"_s, u"boss"_s);
        in.rights = u"101"_s;
        // For the administrator, save keeps the name and rights but writes telephone and password.
        QVERIFY(!Operators(db).save(Mode::Edit, in));
        const auto rs = db.query(u"select * from workerinfo where workerid='000'"_s);
        QCOMPARE(rs.text(u"workername"_s), u"系统管理员"_s);
        QCOMPARE(rs.text(u"rights"_s), rights);
        QCOMPARE(rs.text(u"tel"_s), u"555-1234"_s);
        QVERIFY(Password::verify(rs.text(u"psw"_s), u"boss"_s));
    }

    void readLeavesOutThePassword()
    {
        TestShop shop;
        // A disabled operator with a hash: read still returns it.
        addOperator(shop.db(), u"001"_s, u"收银员"_s, Password::hash(u"x"_s), false);
        const auto rec = Operators(shop.db()).read(u"001"_s);
        QVERIFY(rec);
        QCOMPARE(rec->name, u"收银员"_s);
        QCOMPARE(rec->rights, u"101\r\n102"_s);
        QVERIFY(!rec->active);
        QVERIFY(!Operators(shop.db()).read(u"404"_s));
    }

    void enableAndDisable()
    {
        TestShop shop;
        Database &db = shop.db();
        addOperator(db, u"001"_s, u"收银员"_s, u""_s);
        Operators ops(db);
        // The administrator cannot be disabled; other operators can.
        const auto admin = ops.checkSetActive(u"000"_s);
        QVERIFY(admin);
        QCOMPARE(admin->message, u"您无权停用此操作员！"_s);
        QVERIFY(!ops.checkSetActive(u"001"_s));
        QCOMPARE(Operators::setActiveQuestion(u"收银员"_s, false),
                 u"确定停用操作员【收银员】吗？"_s);
        QCOMPARE(Operators::setActiveQuestion(u"收银员"_s, true),
                 u"确定启用操作员【收银员】吗？"_s);
        ops.setActive(u"001"_s, false);
        QVERIFY(!ops.read(u"001"_s)->active);
        // With 001 disabled only the administrator is left active.
        QCOMPARE(ops.activeOperators().size(), 1);
        ops.setActive(u"001"_s, true);
        QVERIFY(ops.read(u"001"_s)->active);
    }

    void removeChecks_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        // Checks go in order administrator, documents, current login; 002 has no documents, so it
        // reaches the logged-in check.
        QTest::newRow("administrator") << u"000"_s << u"您无权删除此操作员权限！"_s;
        QTest::newRow("has a document") << u"001"_s << u"此操作员已经产生记录不能删除！"_s;
        QTest::newRow("logged in") << u"002"_s << u"不能删除当前登录的操作员！"_s;
    }

    void removeChecks()
    {
        QFETCH(QString, id);
        QFETCH(QString, message);
        bool made = false;
        Database &db = m_shops.get(&made).db();
        if (made) {
            addOperator(db, u"001"_s, u"收银员"_s, u""_s);
            addOperator(db, u"002"_s, u"店长"_s, u""_s);
            // A sale by 001 gives it a document, which blocks its removal.
            db.execute(u"insert into transinfo(transcode,transtype,transdate,operid) "
                       "values('XS202612120001','销售','2026-12-12 09:00:00','001')"_s);
        }
        // Logged in again in each row, since cleanup resets the session.
        Session::login(u"002"_s, u"店长"_s, {u"402"_s});
        const auto refusal = Operators(db).checkRemove(id);
        QVERIFY(refusal);
        QCOMPARE(refusal->message, message);
    }

    void removeDeletesTheRow()
    {
        TestShop shop;
        Database &db = shop.db();
        addOperator(db, u"003"_s, u"临时工"_s, u""_s);
        Session::login(u"000"_s, u"系统管理员"_s, {});
        Operators ops(db);
        // An operator with no documents who is not logged in may be removed.
        QVERIFY(!ops.checkRemove(u"003"_s));
        QCOMPARE(Operators::removeQuestion(u"临时工"_s), u"确定删除操作员【临时工】吗？"_s);
        ops.remove(u"003"_s);
        QVERIFY(!ops.read(u"003"_s));
        QVERIFY(ops.read(u"000"_s));
    }

    void changePasswordRefusals_data()
    {
        QTest::addColumn<QString>("oldPsw");
        QTest::addColumn<QString>("newPsw");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Operators::Field>("focus");
        // The old password is checked first, so a wrong one wins over new passwords that differ;
        // it differs from the stored one only in case.
        QTest::newRow("wrong old password, new ones differ too")
            << u"olD"_s << u"n1"_s << u"n2"_s << u"原始密码不正确！"_s << Field::OldPassword;
        // New password and confirmation are compared untrimmed, so a trailing blank is a mismatch.
        QTest::newRow("new and confirmation differ by a blank")
            << u"old"_s << u"new"_s << u"new "_s << u"新密码不一致！"_s << Field::NewPassword;
    }

    void changePasswordRefusals()
    {
        QFETCH(QString, oldPsw);
        QFETCH(QString, newPsw);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(Operators::Field, focus);
        bool made = false;
        Database &db = m_shops.get(&made).db();
        if (made)
            addOperator(db, u"001"_s, u"收银员"_s, Password::hash(u"old"_s));
        // The stored hash before the call, to show that a refusal leaves it unchanged.
        const QString hash = storedPsw(db, u"001"_s);
        const auto refusal = Operators(db).changePassword(u"001"_s, oldPsw, newPsw, confirmation);
        QVERIFY(refusal);
        QCOMPARE(refusal->message, message);
        QCOMPARE(refusal->focus, focus);
        QCOMPARE(storedPsw(db, u"001"_s), hash);
    }

    void changePasswordWritesNoLogAndNeedsTheOperator()
    {
        TestShop shop;
        Database &db = shop.db();
        addOperator(db, u"001"_s, u"收银员"_s, u""_s);
        Operators ops(db);
        // From an empty stored password the old password passed is null, and the new one is stored
        // as a hash.
        QVERIFY(!ops.changePassword(u"001"_s, QString(), u"new"_s, u"new"_s));
        QVERIFY(Password::isHash(storedPsw(db, u"001"_s)));
        QCOMPARE(logRows(db), 0);
        // A missing operator is refused as if the old password were wrong.
        const auto missing = ops.changePassword(u"404"_s, QString(), QString(), QString());
        QVERIFY(missing);
        QCOMPARE(missing->message, u"原始密码不正确！"_s);
    }

    // Stored values that are no hash; a hash is unlocked in passwordIsTakenAsTyped.
    void unlocks_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty stored value, empty box") << u"002"_s << QString() << true;
        QTest::newRow("missing password, empty box") << u"003"_s << QString() << true;
        QTest::newRow("missing password, text typed") << u"003"_s << u"x"_s << false;
        QTest::newRow("operator gone") << u"404"_s << QString() << false;
    }

    void unlocks()
    {
        QFETCH(QString, id);
        QFETCH(QString, typed);
        QFETCH(bool, expected);
        bool made = false;
        Database &db = m_shops.get(&made).db();
        if (made) {
            addOperator(db, u"002"_s, u"店长"_s, u""_s);
            // A null QVariant leaves 003 with no stored password, unlike 002's empty text.
            addOperator(db, u"003"_s, u"会计"_s, QVariant(QMetaType::fromType<QString>()));
        }
        // Both empty forms open with an empty box only, and an unknown id never unlocks.
        QCOMPARE(Operators(db).unlocks(id, typed), expected);
    }
};

QTEST_GUILESS_MAIN(TestOperators)
#include "tst_operators.moc"

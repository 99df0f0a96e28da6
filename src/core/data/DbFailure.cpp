/*
 * Turns an engine's error code into a DbError kind and the Chinese message for that kind. kind()
 * hands the code to sqliteKind, which reads SQLite's numeric result code, or to postgresKind,
 * which matches PostgreSQL's SQLSTATE text. error() builds the DbError and takes its user text
 * from message(), which names the database through name(). A code that neither mapping recognises
 * becomes Refused, and Refused's message is the database's own text.
 */
#include "core/data/DbFailure.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
using Kind = DbError::Kind;

// SQLite's primary result codes; an extended code keeps its primary one in
// the low byte (SQLITE_IOERR_WRITE is 778, 10 in the low byte).
enum SqliteCode
{
    SqlitePerm = 3,
    SqliteBusy = 5,
    SqliteLocked = 6,
    SqliteReadOnly = 8,
    SqliteIoErr = 10,
    SqliteCorrupt = 11,
    SqliteFull = 13,
    SqliteCantOpen = 14,
    SqliteNotADb = 26,
};

// The code arrives as decimal text. Text that is not a number, and any primary code not listed,
// counts as Refused. The mask keeps only the low byte, so an extended code of 517 (2 × 256 + 5) is
// read as 5 and counts as Busy.
Kind sqliteKind(const QString &code)
{
    bool ok = false;
    const int value = code.toInt(&ok);
    if (!ok)
        return Kind::Refused;
    switch (value & 0xff) {
    case SqliteBusy:
    case SqliteLocked:
        return Kind::Busy;
    case SqlitePerm:
    case SqliteReadOnly:
        return Kind::ReadOnly;
    case SqliteFull:
        return Kind::DiskFull;
    case SqliteIoErr:
    case SqliteCantOpen:
        return Kind::DiskError;
    case SqliteCorrupt:
    case SqliteNotADb:
        return Kind::Damaged;
    default:
        return Kind::Refused;
    }
}

// The tests do not overlap, so their order changes no result. Class 08 is matched by its first two
// characters and every other code must match exactly. Anything else, an empty code included, is
// Refused.
Kind postgresKind(const QString &code)
{
    // Class 08: the connection failed or went. 57P01 admin_shutdown, 57P02
    // crash_shutdown, 57P03 cannot_connect_now (starting up or shutting down):
    // the server ends the session.
    if (code.startsWith(u"08"_s) || code == u"57P01"_s || code == u"57P02"_s || code == u"57P03"_s)
        return Kind::ConnectionLost;
    // 40P01 is deadlock_detected and 40001 is serialization_failure. In both the transaction was
    // abandoned because of another session's writes, so the operation can simply be tried again.
    if (code == u"40P01"_s || code == u"40001"_s)
        return Kind::Conflict;
    if (code == u"55P03"_s) // lock_not_available
        return Kind::Busy;
    if (code == u"25006"_s) // read_only_sql_transaction: a standby, or a read-only session
        return Kind::ReadOnly;
    if (code == u"53100"_s) // disk_full
        return Kind::DiskFull;
    if (code == u"58030"_s) // io_error
        return Kind::DiskError;
    if (code == u"XX001"_s || code == u"XX002"_s) // data_corrupted, index_corrupted
        return Kind::Damaged;
    return Kind::Refused;
}
} // namespace

DbError::Kind DbFailure::kind(Engine engine, const QString &code)
{
    // Any engine other than SQLite is read as PostgreSQL.
    return engine == Engine::SQLite ? sqliteKind(code) : postgresKind(code);
}

QString DbFailure::name(const ConnectionSettings &database)
{
    // The file is shown by its absolute path with the platform's separators, so a path given
    // relative to the working directory still names the real file. A server is named by host, port
    // and database name.
    if (database.engine == Engine::SQLite) {
        return u"数据库文件 %1"_s.arg(
            QDir::toNativeSeparators(QFileInfo(database.sqliteFile).absoluteFilePath()));
    }
    return u"服务器 %1:%2 上的数据库 %3"_s.arg(database.host)
        .arg(database.port)
        .arg(database.database);
}

QString DbFailure::message(DbError::Kind kind, const ConnectionSettings &database,
                           const QString &databaseText, Stage stage)
{
    // The name is built before the switch, even for Refused, which never uses it.
    const QString where = name(database);
    switch (kind) {
    // Refused leaves the switch and ends at the database's own text below. Every other kind
    // returns its own message.
    case Kind::Refused:
        break;
    case Kind::Conflict:
        return u"其它收银台同时在修改相同的数据，本次操作没有完成，数据没有保存，请再试一次！"_s;
    case Kind::Busy:
        return u"%1 正被其它程序占用，本次操作没有完成，数据没有保存，请稍后再试！"_s.arg(where);
    case Kind::ReadOnly:
        return u"%1 是只读的，数据没有保存！请检查数据库文件及其所在目录能否写入。"_s.arg(where);
    case Kind::DiskFull:
        return u"磁盘已满，数据没有保存！请腾出磁盘空间后再试，不必重新启动程序。（%1）"_s.arg(
            where);
    case Kind::DiskError:
        return u"读写%1 时出错，本次操作没有完成，数据没有保存！请检查文件能否访问、磁盘是否"
               "正常。"_s.arg(where);
    case Kind::Damaged:
        return u"%1 已损坏，本次操作没有完成！请用 smposctl check 检查，必要时从备份恢复。"_s.arg(
            where);
    // The stage decides what a lost connection means for the data. At Connect or during a
    // Statement nothing was saved, but at Commit the outcome is unknown.
    case Kind::ConnectionLost:
        if (stage == Stage::Connect) {
            return u"无法连接到%1，本次操作没有完成，数据没有保存！请检查网络和数据库服务器"
                   "是否正常。"_s.arg(where);
        }
        if (stage == Stage::Commit) {
            // The server may have committed before the connection went.
            return u"保存时与数据库服务器的连接断开了，无法确定数据是否已经保存！请在服务器恢复"
                   "后查看单据，再决定是否重新保存。（%1）"_s.arg(where);
        }
        return u"与数据库服务器的连接已断开（服务器重启或网络中断），本次操作没有完成，数据没有"
               "保存！下一次操作时将重新连接。（%1）"_s.arg(where);
    }
    // Reached by Refused, and by any value outside the enumerators, since the switch has no
    // default.
    return databaseText;
}

DbError DbFailure::error(DbError::Kind kind, const ConnectionSettings &database,
                         const QString &databaseText, const QString &statement, const QString &code,
                         Stage stage)
{
    // databaseText is used twice: once as the source of Refused's message, and once unchanged as
    // its own argument, alongside the statement and the code.
    return DbError(kind, message(kind, database, databaseText, stage), databaseText, statement,
                   code);
}

} // namespace smpos

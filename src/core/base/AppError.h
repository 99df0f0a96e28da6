#pragma once

#include <QString>

#include <stdexcept>

namespace smpos {

// The one exception type of the core: it carries the text a user is shown.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message);

    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// A statement the database refused or could not run.
class DbError : public AppError
{
public:
    // What went wrong, as far as a caller can act on it. Refused is a
    // statement the database would not take (a constraint, a syntax error);
    // its message is the database's own text. The others are the state of the
    // database, not of the statement, and carry a text for the user.
    enum class Kind
    {
        Refused,
        // Another session got in the way (deadlock, serialization); run it again.
        Conflict,
        // Another program holds the database locked; wait or try later.
        Busy,
        // The database, its file or its folder cannot be written.
        ReadOnly,
        // No room left on the disk (or the database's size limit).
        DiskFull,
        // Reading or writing the disk failed, or the file could not be opened.
        DiskError,
        // The file is damaged or no database at all.
        Damaged,
        // The connection to the server is gone; the next statement reconnects.
        ConnectionLost
    };

    DbError(const QString &databaseText, const QString &statement, const QString &code = {});
    DbError(Kind kind, const QString &message, const QString &databaseText,
            const QString &statement, const QString &code);

    Kind kind() const noexcept { return m_kind; }
    // The database's own words, also where the message says it otherwise.
    const QString &databaseText() const noexcept { return m_databaseText; }
    const QString &statement() const noexcept { return m_statement; }
    // The engine's own code for the refusal (the SQLSTATE on PostgreSQL, the
    // result code on SQLite), so that callers can tell a lost lock race from a
    // refused statement.
    const QString &code() const noexcept { return m_code; }

private:
    Kind m_kind = Kind::Refused;
    QString m_databaseText;
    QString m_statement;
    QString m_code;
};

} // namespace smpos

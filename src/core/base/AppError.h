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

// A statement the database refused; the text is the database's own.
class DbError : public AppError
{
public:
    DbError(const QString &databaseText, const QString &statement, const QString &code = {});

    const QString &statement() const noexcept { return m_statement; }
    // The engine's own code for the refusal (the SQLSTATE on PostgreSQL), so
    // that callers can tell a lost lock race from a refused statement.
    const QString &code() const noexcept { return m_code; }

private:
    QString m_statement;
    QString m_code;
};

} // namespace smpos

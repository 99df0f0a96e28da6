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
    DbError(const QString &databaseText, const QString &statement);

    const QString &statement() const noexcept { return m_statement; }

private:
    QString m_statement;
};

} // namespace smpos

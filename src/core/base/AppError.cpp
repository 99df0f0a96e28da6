#include "core/base/AppError.h"

namespace smpos {

AppError::AppError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

DbError::DbError(const QString &databaseText, const QString &statement, const QString &code)
    : DbError(Kind::Refused, databaseText, databaseText, statement, code)
{
}

DbError::DbError(Kind kind, const QString &message, const QString &databaseText,
                 const QString &statement, const QString &code)
    : AppError(message), m_kind(kind), m_databaseText(databaseText), m_statement(statement),
      m_code(code)
{
}

} // namespace smpos

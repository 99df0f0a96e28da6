#include "core/data/SchemaChangeLock.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// The advisory lock's key on the server: "smposctl" in ASCII, as the tool that
// took it first chose; every program that changes the schema uses this one.
constexpr qint64 SchemaChangeKey = 0x736d706f7363746c;
} // namespace

SchemaChangeLock::SchemaChangeLock(const ConnectionSettings &settings)
{
    if (settings.engine == Engine::PostgreSQL) {
        m_session = std::make_unique<Database>(settings);
        m_session->open();
        m_session->execute(u"select pg_advisory_lock(:key)"_s, {SchemaChangeKey});
        return;
    }
    const QFileInfo file(settings.sqliteFile);
    if (!QDir().mkpath(file.absolutePath()))
        throw AppError(u"无法创建数据库目录：%1"_s.arg(file.absolutePath()));
    m_file = std::make_unique<QLockFile>(file.absoluteFilePath() + u".lock"_s);
    m_file->setStaleLockTime(0); // stale only when its process is gone, however long it works
    if (!m_file->lock())
        throw AppError(u"无法锁定数据库：%1"_s.arg(file.absoluteFilePath() + u".lock"_s));
}

SchemaChangeLock::~SchemaChangeLock() = default;

} // namespace smpos

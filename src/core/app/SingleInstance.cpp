#include "core/app/SingleInstance.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace smpos {

const QString SingleInstance::FullProgram = u"ZAVERA"_s;
const QString SingleInstance::CashierStation = u"ZAVERAHEAD"_s;

SingleInstance::SingleInstance(const QString &name, const QString &lockFolder)
    : m_lock(std::make_unique<QLockFile>(
          QDir(lockFolder.isEmpty() ? QDir::tempPath() : lockFolder).filePath(name + u".lock"_s)))
{
    m_lock->setStaleLockTime(0); // a lock is stale only when its process is gone
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    return m_lock->tryLock(0);
}

bool SingleInstance::isCashierStation(const QStringList &arguments)
{
    // arguments as QCoreApplication gives them: the program name first.
    return arguments.size() > 1 && arguments.at(1) == u"POS"_s;
}

} // namespace smpos

#include "core/maintenance/PostgresTool.h"

#include "core/base/AppError.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
QString quoted(const QString &value)
{
    QString text = value;
    text.replace(u'\\', u"\\\\"_s);
    text.replace(u'\'', u"\\'"_s);
    return u"'"_s + text + u"'"_s;
}
} // namespace

QString PostgresTool::connectionString(const ConnectionSettings &settings)
{
    QStringList parts;
    if (!settings.host.isEmpty())
        parts << u"host="_s + quoted(settings.host);
    parts << u"port="_s + quoted(QString::number(settings.port));
    if (!settings.user.isEmpty())
        parts << u"user="_s + quoted(settings.user);
    parts << u"dbname="_s + quoted(settings.database);
    return parts.join(u' ');
}

PostgresTool::Result PostgresTool::run(const ConnectionSettings &settings, const QString &program,
                                       const QStringList &arguments, int timeoutMs)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The connection string names everything; a PGSERVICE or PGOPTIONS of
    // the session must not add to it.
    for (const QString &name : {u"PGSERVICE"_s, u"PGOPTIONS"_s, u"PGDATABASE"_s})
        env.remove(name);
    if (!settings.password.isEmpty())
        env.insert(u"PGPASSWORD"_s, settings.password);
    tool.setProcessEnvironment(env);
    // The child is told to end when the thread that started it does (the
    // program killed, or its worker ended): psql then drops its connection
    // and the server rolls its transaction back.
    const pid_t parent = ::getpid();
    tool.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) // gone before the request was made
            ::_exit(1);
    });
    tool.start(program, arguments);
    if (!tool.waitForStarted())
        throw AppError(u"无法启动 %1，请安装 PostgreSQL 客户端程序！"_s.arg(program));
    Result result;
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        result.err = u"%1 超时"_s.arg(program);
        return result;
    }
    result.out = tool.readAllStandardOutput();
    result.err = QString::fromLocal8Bit(tool.readAllStandardError()).trimmed();
    result.ok = tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    return result;
}

} // namespace smpos

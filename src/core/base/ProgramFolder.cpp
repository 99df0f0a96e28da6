/*
 * Decides which folder a run keeps its data in and names files inside it.
 */
#include "core/base/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace smpos {

QString ProgramFolder::ofExecutable()
{
    return QCoreApplication::applicationDirPath();
}

QString ProgramFolder::resolve()
{
    return choose(ofExecutable(),
                  QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString ProgramFolder::choose(const QString &executableFolder, const QString &fallback)
{
    const QFileInfo folder(executableFolder);
    // A read-only executable folder that already holds data/ is still chosen; one without data/
    // that cannot be written gives way to the fallback, which is created first.
    if (QFileInfo(path(executableFolder, u"data"_s)).isDir() || folder.isWritable())
        return folder.absoluteFilePath();
    QDir().mkpath(fallback);
    return QDir(fallback).absolutePath();
}

QString ProgramFolder::path(const QString &folder, const QString &relative)
{
    return QDir(folder).filePath(relative);
}

QString ProgramFolder::databaseFile(const QString &folder)
{
    return path(folder, u"data/mudb.db"_s);
}

QString ProgramFolder::setupIni(const QString &folder)
{
    return path(folder, u"setup.ini"_s);
}

} // namespace smpos

/*
 * Builds paths inside a program folder by joining with QDir::filePath; the database lies at
 * data/mudb.db and the settings at setup.ini under that folder.
 */
#include "app/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

namespace smpos {

QString ProgramFolder::ofExecutable()
{
    return QCoreApplication::applicationDirPath();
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

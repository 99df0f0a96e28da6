#pragma once

#include <QString>

namespace smpos {

// The folder that holds data/, setup.ini, report/ and the default backup folder.
class ProgramFolder
{
public:
    // The folder of the running executable.
    static QString ofExecutable();

    // Names a file or folder inside the program folder.
    static QString path(const QString &folder, const QString &relative);

    static QString databaseFile(const QString &folder);
    static QString setupIni(const QString &folder);
};

} // namespace smpos

#pragma once

#include <QString>

namespace smpos {

// The folder that holds data/, setup.ini, report/ and the default backup folder.
class ProgramFolder
{
public:
    // The folder of the running executable.
    static QString ofExecutable();

    // Where this run keeps its data: the executable's folder when it already
    // holds data/ or can be written to (so an unpacked or built tree runs as a
    // portable install), else the user's data folder.
    static QString resolve();
    // The same rule for a given executable folder and fallback.
    static QString choose(const QString &executableFolder, const QString &fallback);

    // Names a file or folder inside the program folder.
    static QString path(const QString &folder, const QString &relative);

    static QString databaseFile(const QString &folder);
    static QString setupIni(const QString &folder);
};

} // namespace smpos

#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace smpos {

// smposctl import goods|clients FILE [FOLDER]: the import tool's import
// without its window, into the shop of a program folder. The outcome is the
// tool's own message, on standard output after a success (exit code 0) and
// on standard error after a failure (1), when nothing was kept.
class ImportCommand
{
public:
    ImportCommand(QTextStream &out, QTextStream &err);

    // The arguments after "import"; 2 when they are not as above.
    int run(const QStringList &arguments, const QString &defaultFolder);

    // The command's lines in the tool's usage text.
    static QString usage();

private:
    QTextStream &m_out;
    QTextStream &m_err;
};

} // namespace smpos

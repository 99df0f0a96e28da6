#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace smpos {

// The desktop's own calculator and text editor, and the shipped help pages.
class DesktopTools
{
public:
    // The first of the candidates found on the PATH, or an empty text.
    static QString findProgram(const QStringList &candidates);

    static void calculator(QWidget *parent);
    static void notepad(QWidget *parent);
    // Opens help/index.html of the program folder in the browser.
    static void help(QWidget *parent, const QString &programFolder);
};

} // namespace smpos

/*
 * Starts desktop helpers from the menus: the first calculator or text editor found on the
 * executable search path, and the help page in the program folder, opened through the desktop's
 * default handler. Each failure ends in an error prompt rather than an exception.
 */
#include "app/DesktopTools.h"

#include "app/Prompt.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
void startOne(QWidget *parent, const QStringList &candidates, const QString &missing)
{
    // Candidates are tried in list order, so the first one installed wins.
    const QString program = DesktopTools::findProgram(candidates);
    // A missing program and one that fails to start show the same message.
    if (program.isEmpty() || !QProcess::startDetached(program, {}))
        Prompt::error(parent, missing);
}
} // namespace

QString DesktopTools::findProgram(const QStringList &candidates)
{
    for (const QString &name : candidates) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

void DesktopTools::calculator(QWidget *parent)
{
    startOne(parent,
             {u"gnome-calculator"_s, u"kcalc"_s, u"mate-calc"_s, u"galculator"_s,
              u"qalculate-gtk"_s, u"xcalc"_s},
             u"没有找到计算器程序，请安装 gnome-calculator 或其它计算器！"_s);
}

void DesktopTools::notepad(QWidget *parent)
{
    startOne(parent,
             {u"gnome-text-editor"_s, u"gedit"_s, u"kate"_s, u"kwrite"_s, u"mousepad"_s, u"pluma"_s,
              u"xed"_s, u"featherpad"_s, u"leafpad"_s},
             u"没有找到记事本程序，请安装 gedit 或其它文本编辑器！"_s);
}

void DesktopTools::help(QWidget *parent, const QString &programFolder)
{
    const QString page = QDir(programFolder).filePath(u"help/index.html"_s);
    // Checked first so that a missing file gets its own message naming the path, separate from a
    // failure to open it.
    if (!QFileInfo::exists(page)) {
        Prompt::error(parent, u"帮助文件不存在：%1"_s.arg(page));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(page)))
        Prompt::error(parent, u"无法打开帮助文件：%1"_s.arg(page));
}

} // namespace smpos

/*
 * Starts the desktop's own helper programs for the main window: a calculator, a text editor, or a
 * browser for the shipped help pages. Each tool passes an ordered list of program names to
 * findProgram and starts the first one found as a detached process. Help prefers the desktop's
 * default browser when xdg-mime reports one, and otherwise falls back to the same candidate
 * search. Every failure ends in an error box over the given parent, never in an exception.
 */
#include "gui/shell/DesktopTools.h"

#include "gui/base/Prompt.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// The error box shows the missing text in two cases: when no candidate is on the PATH, and when
// the program that was found fails to start.
void startOne(QWidget *parent, const QStringList &candidates, const QString &missing,
              const QStringList &arguments = {})
{
    const QString program = DesktopTools::findProgram(candidates);
    if (program.isEmpty() || !QProcess::startDetached(program, arguments))
        Prompt::error(parent, missing);
}

// Whether the desktop names a program for web pages (xdg-open alone opens
// nothing without one, and still reports success).
bool desktopHasBrowser()
{
    // Both xdg tools must exist; without either one there is no default browser to ask about.
    const QString mime = QStandardPaths::findExecutable(u"xdg-mime"_s);
    if (mime.isEmpty() || QStandardPaths::findExecutable(u"xdg-open"_s).isEmpty())
        return false;
    QProcess query;
    query.start(mime, {u"query"_s, u"default"_s, u"text/html"_s});
    // Waits at most three seconds, so a query that hangs counts as no browser.
    if (!query.waitForFinished(3000))
        return false;
    // Any answer that is not empty after trimming counts as a registered browser.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}
} // namespace

QString DesktopTools::findProgram(const QStringList &candidates)
{
    // Candidates are tried in list order, so earlier names win; an empty list gives an empty text.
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
    if (!QFileInfo::exists(page)) {
        Prompt::error(parent, u"帮助文件不存在：%1"_s.arg(page));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(page);
    // Without a default browser, the known browsers are started directly with the file URL as
    // their only argument.
    if (desktopHasBrowser()) {
        if (!QDesktopServices::openUrl(url))
            Prompt::error(parent, u"无法打开帮助文件：%1"_s.arg(page));
        return;
    }
    startOne(parent,
             {u"firefox"_s, u"firefox-esr"_s, u"chromium"_s, u"chromium-browser"_s,
              u"google-chrome"_s, u"epiphany-browser"_s, u"falkon"_s, u"konqueror"_s},
             u"没有找到浏览器程序，请安装 firefox 或其它浏览器！"_s, {url.toString()});
}

} // namespace smpos

#include "core/frontdesk/CashDrawer.h"

#include "core/app/PrinterList.h"
#include "core/app/StationSettings.h"

#include <QFile>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace smpos {

CashDrawer::CashDrawer(RawPrintJob::Sender sender) : m_sender(std::move(sender)) {}

QByteArray CashDrawer::kickCommand()
{
    return QByteArray::fromHex("1b70003cff");
}

QString CashDrawer::jobTitle()
{
    return u"正在打开钱箱..."_s;
}

QString CashDrawer::open(const StationSettings &settings) const
{
    if (!settings.useCashDrawer)
        return QString();
    switch (settings.drawerInterface) {
    case ParallelPort:
        return writeToDevice(settings.drawerDevice());
    case Program:
        // Nothing is waited for and nothing is said: the program reports its
        // own trouble.
        startProgram(settings.drawerProgram);
        return QString();
    case ThroughPrinter:
        return sendToPrinter(PrinterList::names().value(settings.receiptPrinterIndex));
    default:
        return QString();
    }
}

QString CashDrawer::writeToDevice(const QString &devicePath)
{
    // ExistingOnly: a missing /dev/lp0 must fail, not become a new file.
    QFile device(devicePath);
    const QByteArray command = kickCommand();
    const bool written =
        device.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered) &&
        device.write(command) == command.size() && device.flush();
    device.close();
    return written ? QString() : u"打开钱箱失败！"_s;
}

bool CashDrawer::startProgram(const QString &commandLine)
{
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty())
        return false;
    const QString program = arguments.takeFirst();
    return QProcess::startDetached(program, arguments);
}

QString CashDrawer::sendToPrinter(const QString &printerName) const
{
    const RawPrintJob::Result result = m_sender(printerName, jobTitle(), kickCommand());
    if (!result.ok)
        return u"错误： "_s + RawPrintJob::failureReason(result, printerName);
    // The kick waits in the paused queue: the drawer stays shut until then.
    return result.printerPaused ? u"错误： 小票打印机已暂停，恢复打印后钱箱才会打开"_s : QString();
}

} // namespace smpos

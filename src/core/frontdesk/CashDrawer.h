#pragma once

#include "core/frontdesk/RawPrintJob.h"

#include <QByteArray>
#include <QString>

namespace smpos {

class StationSettings;

// The cash drawer, kicked after every saved checkout and by F3 in the sale
// window. The station settings say how it is reached: a parallel-port device
// the command is written to, a program that opens it, or the receipt printer
// the drawer hangs on (the command as a raw job).
//
//   const QString message = CashDrawer().open(StationSettings::current());
//   if (!message.isEmpty())
//       Prompt::error(this, message);
class CashDrawer
{
public:
    // drawerInterface of the station settings.
    enum Interface
    {
        ParallelPort = 0,
        Program = 1,
        ThroughPrinter = 2
    };

    // The sender is how the command reaches the receipt printer.
    explicit CashDrawer(RawPrintJob::Sender sender = &RawPrintJob::send);

    // ESC p 0 60 255: pulse pin 0 for 60 units, then rest 255 units.
    static QByteArray kickCommand();
    // The name of the raw job through the receipt printer.
    static QString jobTitle();

    // Opens the drawer as the settings say; does nothing when useCashDrawer
    // is off. Returns the message to show (title "系统提示", error icon), or
    // an empty text when there is none. Uses useCashDrawer, drawerInterface,
    // drawerDevice(), drawerProgram and receiptPrinterIndex.
    QString open(const StationSettings &settings) const;

    // The single ways, for open() and for callers that know the target.
    // Writes the command to an existing device; "打开钱箱失败！" on failure.
    static QString writeToDevice(const QString &devicePath);
    // Starts the command line without waiting; false when it could not start.
    static bool startProgram(const QString &commandLine);
    // The command as a raw job; on failure "错误： " and what is wrong with
    // the printer, also when its paused queue holds the command back.
    QString sendToPrinter(const QString &printerName) const;

private:
    RawPrintJob::Sender m_sender;
};

} // namespace smpos

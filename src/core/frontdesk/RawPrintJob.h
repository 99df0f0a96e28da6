#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace smpos {

// A raw print job through CUPS: the bytes go to the printer as they are
// (CUPS_FORMAT_RAW), for receipts in the printer's own language and the
// drawer command sent through the receipt printer.
class RawPrintJob
{
public:
    struct Result
    {
        bool ok = false;
        // False when the printer itself could not be found or reached; the
        // text receipt then prints nothing and says nothing.
        bool printerOpened = false;
        int errorNumber = 0; // CUPS's status code (ipp_status_t) of the failure
        QString errorText;   // CUPS's text for it
        // The queue is stopped ("paused" in the printer settings): it took
        // the job, but prints nothing until it is resumed.
        bool printerPaused = false;
    };

    // Something that sends a job; tests stand in for CUPS with one of these.
    using Sender = std::function<Result(const QString &printerName, const QString &jobTitle,
                                        const QByteArray &data)>;

    // One job of one document holding data. printerName is a name from
    // PrinterList ("queue" or "queue/instance"); an empty name finds no printer.
    static Result send(const QString &printerName, const QString &jobTitle, const QByteArray &data);

    // What went wrong with the receipt printer, in the cashier's words
    // ("找不到小票打印机：POS58", "小票打印机拒绝接收打印任务", …); an empty
    // text for a job that went out. A paused printer is not a failure here:
    // the caller says what waits for it.
    static QString failureReason(const Result &result, const QString &printerName);
};

} // namespace smpos

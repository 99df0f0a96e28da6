#include "core/frontdesk/RawPrintJob.h"

#include <cups/cups.h>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

RawPrintJob::Result failure(bool printerOpened)
{
    RawPrintJob::Result result;
    result.printerOpened = printerOpened;
    result.errorNumber = static_cast<int>(cupsLastError());
    result.errorText = QString::fromUtf8(cupsLastErrorString());
    return result;
}

} // namespace

RawPrintJob::Result RawPrintJob::send(const QString &printerName, const QString &jobTitle,
                                      const QByteArray &data)
{
    // PrinterList names an instance "queue/instance"; the job goes to the queue.
    const QByteArray queue = printerName.section(u'/', 0, 0).toUtf8();
    const QByteArray instance = printerName.section(u'/', 1).toUtf8();
    if (queue.isEmpty()) {
        Result result;
        result.errorNumber = IPP_STATUS_ERROR_NOT_FOUND;
        result.errorText = u"没有设置小票打印机"_s;
        return result;
    }

    // Finding the destination is what opening the printer is: it fails for a
    // queue that does not exist or a CUPS server that cannot be reached.
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return failure(false);
    cupsFreeDests(1, dest);

    const QByteArray title = jobTitle.toUtf8();
    const int job =
        cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), title.constData(), 0, nullptr);
    if (job == 0)
        return failure(true);

    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), job, title.constData(),
                          CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        const Result result = failure(true);
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), job, 0);
        return result;
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(),
                             static_cast<size_t>(data.size())) != HTTP_STATUS_CONTINUE) {
        const Result result = failure(true);
        // Ends the request; the job is cancelled below whatever it answers.
        cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), job, 0);
        return result;
    }
    // The successful-ok-* codes (ignored or substituted attributes) are fine.
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return failure(true);

    Result result;
    result.ok = true;
    result.printerOpened = true;
    return result;
}

} // namespace smpos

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

// A queue that could not be found: CUPS says "not found" also when it could
// not ask the scheduler at all, so the scheduler is tried once more to tell
// the two apart.
RawPrintJob::Result printerNotFound()
{
    RawPrintJob::Result result = failure(false);
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                5000, nullptr);
    if (http) {
        httpClose(http);
    } else {
        result.errorNumber = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        // Where the scheduler was looked for, for whoever sets it up.
        result.errorText = QString::fromUtf8(cupsServer());
    }
    return result;
}

QString notFound(const QString &printerName)
{
    return u"找不到小票打印机“"_s + printerName + u"”"_s;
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
        return printerNotFound();
    // A stopped queue still takes jobs and keeps them until it is resumed.
    const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool paused = state && QByteArray(state).toInt() == IPP_PSTATE_STOPPED;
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
    result.printerPaused = paused;
    return result;
}

QString RawPrintJob::failureReason(const Result &result, const QString &printerName)
{
    if (result.ok)
        return QString();
    if (!result.printerOpened && printerName.section(u'/', 0, 0).isEmpty())
        return u"没有设置小票打印机"_s;
    switch (result.errorNumber) {
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return u"无法连接打印服务（CUPS），请确认打印服务已启动"_s;
    case IPP_STATUS_ERROR_NOT_FOUND:
        return notFound(printerName);
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return u"小票打印机不接受打印任务"_s;
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
        return u"小票打印机已停用"_s;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return u"没有使用小票打印机的权限"_s;
    case IPP_STATUS_ERROR_DEVICE:
        return u"小票打印机设备故障"_s;
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_TEMPORARY:
        return u"小票打印机正忙，请稍后再试"_s;
    case IPP_STATUS_ERROR_TIMEOUT:
        return u"小票打印机响应超时"_s;
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        return u"小票打印机不接受原始数据打印"_s;
    default:
        break;
    }
    if (!result.printerOpened)
        return notFound(printerName);
    // Anything rarer keeps CUPS's own number and words for whoever looks into it.
    const QString detail = result.errorText.isEmpty()
                               ? QString::number(result.errorNumber)
                               : QString::number(result.errorNumber) + u' ' + result.errorText;
    return u"小票打印机出错（CUPS 状态 "_s + detail + u"）"_s;
}

} // namespace smpos

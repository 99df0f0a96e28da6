/*
 * Runs a small HTTP server for IPP on a Unix socket in a background thread, and points the CUPS
 * client of the thread that made it at that socket. The thread's poll loop accepts clients and
 * collects their bytes per Connection. serve() cuts those bytes into whole HTTP requests and hands
 * each POST body to answer(), which parses it with libcups and replies from the queues and jobs.
 * The test thread and the server thread share those queues and jobs under m_mutex. stop() wakes
 * the loop through a pipe and joins the thread before closing any descriptor.
 */
#include "FakeCupsServer.h"

#include <QMap>

#include <cups/cups.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

// A cursor over a request body for ippReadIO. After parsing, position rests on the first byte past
// the IPP attributes, which is where answer() splits off the document.
struct Reader
{
    const QByteArray &bytes;
    qsizetype position = 0;
};

// Copies at most wanted bytes from the cursor and advances it, returning 0 once the body is used
// up. For a 10-byte body at position 8 with 4 wanted, it copies 2 and position becomes 10.
ssize_t readBytes(void *context, ipp_uchar_t *buffer, size_t wanted)
{
    auto *reader = static_cast<Reader *>(context);
    const qsizetype count =
        qMin(static_cast<qsizetype>(wanted), reader->bytes.size() - reader->position);
    std::memcpy(buffer, reader->bytes.constData() + reader->position, static_cast<size_t>(count));
    reader->position += count;
    return count;
}

// Appends everything ippWriteIO hands over to the QByteArray given as context, and reports it all
// as written.
ssize_t writeBytes(void *context, ipp_uchar_t *buffer, size_t count)
{
    static_cast<QByteArray *>(context)->append(reinterpret_cast<const char *>(buffer),
                                               static_cast<qsizetype>(count));
    return static_cast<ssize_t>(count);
}

// Loops because send may take only part of the buffer. MSG_NOSIGNAL keeps a vanished client from
// raising SIGPIPE in the test process. It stops without a word on an error or a zero result.
void sendAll(int fd, const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent,
                                 static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}

// Takes the first value of the named attribute from any group with any tag, or a null QString when
// the request lacks it.
QString text(ipp_t *ipp, const char *name)
{
    ipp_attribute_t *attribute = ippFindAttribute(ipp, name, IPP_TAG_ZERO);
    return attribute ? QString::fromUtf8(ippGetString(attribute, 0, nullptr)) : QString();
}

// "ipp://localhost:631/printers/POS58" names POS58.
QString printerOf(ipp_t *request)
{
    const QString uri = text(request, "printer-uri");
    const qsizetype at = uri.indexOf(QStringLiteral("/printers/"));
    // 10 is the length of "/printers/", so everything after it is taken as the name.
    return at < 0 ? QString() : uri.mid(at + 10);
}

// A paused queue reports state stopped with reason "paused"; otherwise it reports idle with
// "none". The 2 passed to ippAddStrings matches the two entries of formats.
void addPrinter(ipp_t *response, const QString &name, const FakeCupsServer::Queue &queue)
{
    const QByteArray printer = name.toUtf8();
    const QByteArray uri = "ipp://localhost/printers/" + printer;
    ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr,
                 printer.constData());
    ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_URI, "printer-uri-supported", nullptr,
                 uri.constData());
    ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state",
                  queue.paused ? IPP_PSTATE_STOPPED : IPP_PSTATE_IDLE);
    ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "printer-state-reasons", nullptr,
                 queue.paused ? "paused" : "none");
    ippAddBoolean(response, IPP_TAG_PRINTER, "printer-is-accepting-jobs", queue.accepting);
    ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-type", CUPS_PRINTER_LOCAL);
    static const char *const formats[] = {"application/octet-stream", "application/vnd.cups-raw"};
    ippAddStrings(response, IPP_TAG_PRINTER, IPP_TAG_MIMETYPE, "document-format-supported", 2,
                  nullptr, formats);
}

// Every job is reported as pending, since nothing here ever processes a job.
void addJob(ipp_t *response, int id)
{
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(id);
    ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", id);
    ippAddString(response, IPP_TAG_JOB, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", IPP_JSTATE_PENDING);
}

} // namespace

// Per-client state touched only by the server thread. received holds the bytes that serve() has
// not yet consumed.
struct FakeCupsServer::Connection
{
    int fd = -1;
    QByteArray received;
    bool continued = false; // "100 Continue" went out for the request being read
};

// On any failure m_listener stays at -1 and no thread starts; isListening() reports that, and
// stop() and the destructor then do nothing to the socket.
FakeCupsServer::FakeCupsServer(const QString &socketPath) : m_socketPath(socketPath)
{
    const QByteArray path = socketPath.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is zeroed and must keep its terminating NUL, so a path of sun_path's full size is
    // refused before anything is made.
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return;
    // Removes a socket file left by an earlier run, which would otherwise make bind fail.
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    ::unlink(path.constData());
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The m_wake pipe is what lets stop() interrupt the otherwise endless poll.
    if (m_listener < 0 ||
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 8) != 0 || ::pipe(m_wake) != 0) {
        if (m_listener >= 0)
            ::close(m_listener);
        m_listener = -1;
        return;
    }
    // The socket already listens, so a client that connects before the thread polls waits in the
    // backlog of 8.
    m_thread = std::thread([this] { run(); });
    cupsSetServer(path.constData());
}

FakeCupsServer::~FakeCupsServer()
{
    stop();
    // Back to the system's scheduler; this also drops the client's connection.
    cupsSetServer(nullptr);
}

// Repeated calls return early once m_listener is -1. The byte written to the wake pipe makes poll
// return even with no client traffic. The thread is joined before the descriptors it polls are
// closed.
void FakeCupsServer::stop()
{
    if (m_listener < 0)
        return;
    m_stop = true;
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &wake, 1);
    m_thread.join();
    ::close(m_listener);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
    m_listener = -1;
    ::unlink(m_socketPath.toLocal8Bit().constData());
}

void FakeCupsServer::addQueue(const QString &name)
{
    addQueue(name, Queue());
}

// Inserting a name that is already present replaces that queue's state.
void FakeCupsServer::addQueue(const QString &name, Queue state)
{
    const std::lock_guard lock(m_mutex);
    m_queues.insert(name, state);
}

// Hands back a copy taken under the lock, so the test never reads m_jobs while answer() changes
// it.
QList<FakeCupsServer::Job> FakeCupsServer::jobs() const
{
    const std::lock_guard lock(m_mutex);
    return m_jobs;
}

void FakeCupsServer::run()
{
    // Each pass rebuilds the poll set. Entry 0 is the listener, 1 is the wake pipe, and entry i
    // from 2 on is connections[i - 2]. A client accepted in this pass is first read in the next
    // one, because the loop ends at the old size of watched.
    std::vector<Connection> connections;
    while (!m_stop) {
        std::vector<pollfd> watched{{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        for (const Connection &c : connections)
            watched.push_back({c.fd, POLLIN, 0});
        // A failed poll, for example one interrupted by a signal, is simply retried.
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents & POLLIN) {
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                connections.push_back({fd, {}, false});
        }
        for (size_t i = 2; i < watched.size(); ++i) {
            if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            Connection &c = connections[i - 2];
            char buffer[65536];
            // Hangup and error also lead here. recv then returns 0 or -1, and the connection is
            // closed.
            const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (n > 0)
                c.received.append(buffer, n);
            if (n <= 0 || !serve(c)) {
                ::close(c.fd);
                c.fd = -1;
            }
        }
        // Closed connections are only marked with fd -1 inside the loop and erased here, so the
        // index mapping holds for the whole pass.
        std::erase_if(connections, [](const Connection &c) { return c.fd < 0; });
    }
    for (const Connection &c : connections)
        ::close(c.fd);
}

// Loops so that several requests arriving together are all answered. It returns true whenever it
// needs more bytes, and false only for a chunk size that is not hex. Header names are stored in
// lower case.
bool FakeCupsServer::serve(Connection &connection)
{
    QByteArray &in = connection.received;
    for (;;) {
        const qsizetype headerEnd = in.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return true;
        const QList<QByteArray> lines = in.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        QMap<QByteArray, QByteArray> headers;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                headers.insert(lines[i].left(colon).trimmed().toLower(),
                               lines[i].mid(colon + 1).trimmed());
        }
        // continued limits the interim reply to one per request, and it is reset once the request
        // is consumed.
        if (headers.value("expect").toLower() == "100-continue" && !connection.continued) {
            sendAll(connection.fd, "HTTP/1.1 100 Continue\r\n\r\n");
            connection.continued = true;
        }

        // The body, whole, or wait for more.
        qsizetype position = headerEnd + 4;
        QByteArray body;
        if (headers.value("transfer-encoding").toLower() == "chunked") {
            // Each chunk is a hex size line, CRLF, the data, then CRLF. For
            // "5\r\nhello\r\n0\r\n\r\n" it needs 12 bytes from the size line for the first chunk,
            // takes "hello", then reads size 0 and stops after the last CRLF.
            for (;;) {
                const qsizetype lineEnd = in.indexOf("\r\n", position);
                if (lineEnd < 0)
                    return true;
                bool ok = false;
                const qsizetype size =
                    in.mid(position, lineEnd - position).split(';').value(0).toLongLong(&ok, 16);
                if (!ok)
                    return false;
                if (in.size() < lineEnd + 2 + size + 2)
                    return true;
                body += in.mid(lineEnd + 2, size);
                position = lineEnd + 2 + size + 2;
                if (size == 0)
                    break;
            }
        } else {
            // A missing Content-Length counts as an empty body.
            const qsizetype length = headers.value("content-length", "0").toLongLong();
            if (in.size() < position + length)
                return true;
            body = in.mid(position, length);
            position += length;
        }
        // The request leaves the buffer before replying, so the next loop pass starts at the
        // following request.
        in.remove(0, position);
        connection.continued = false;

        // Only POST carries IPP; any other method gets an empty 404.
        if (requestLine.value(0) != "POST") {
            sendAll(connection.fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
            continue;
        }
        const QByteArray response = answer(body);
        sendAll(connection.fd, "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
                               "Content-Length: " +
                                   QByteArray::number(response.size()) + "\r\n\r\n" + response);
    }
}

QByteArray FakeCupsServer::answer(const QByteArray &body)
{
    ipp_t *request = ippNew();
    Reader reader{body};
    // With blocking set, ippReadIO reads until the attributes end. Anything short of
    // IPP_STATE_DATA yields an empty result, which serve() sends as a 200 reply with no body.
    if (ippReadIO(&reader, readBytes, 1, nullptr, request) != IPP_STATE_DATA) {
        ippDelete(request);
        return QByteArray();
    }
    const QByteArray document = body.mid(reader.position);
    ipp_t *response = ippNewResponse(request);
    ipp_status_t status = IPP_STATUS_OK;
    const QString printer = printerOf(request);
    {
        // The lock covers the whole switch, because m_queues and m_jobs are also read and written
        // by the test thread.
        const std::lock_guard lock(m_mutex);
        switch (ippGetOperation(request)) {
        case IPP_OP_GET_PRINTER_ATTRIBUTES:
            // Every attribute of the queue is returned, whatever the request asked for.
            if (m_queues.contains(printer))
                addPrinter(response, printer, m_queues.value(printer));
            else
                status = IPP_STATUS_ERROR_NOT_FOUND;
            break;
        case IPP_OP_CUPS_GET_PRINTERS:
            for (auto it = m_queues.cbegin(); it != m_queues.cend(); ++it) {
                addPrinter(response, it.key(), it.value());
                // Each printer's group is followed by a separator, so the client sees one printer
                // per group.
                ippAddSeparator(response);
            }
            break;
        case IPP_OP_CREATE_JOB:
            if (!m_queues.contains(printer)) {
                status = IPP_STATUS_ERROR_NOT_FOUND;
            } else if (!m_queues.value(printer).accepting) {
                status = IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS;
            } else {
                m_jobs.append({printer, text(request, "job-name"), QString(), QByteArray(), false});
                // Job ids are 1-based positions in m_jobs. The second Create-Job gets id 2, and
                // Send-Document with job-id 2 then updates m_jobs[1].
                addJob(response, int(m_jobs.size()));
            }
            break;
        case IPP_OP_SEND_DOCUMENT: {
            ipp_attribute_t *id = ippFindAttribute(request, "job-id", IPP_TAG_INTEGER);
            const int index = id ? ippGetInteger(id, 0) - 1 : -1;
            if (index < 0 || index >= m_jobs.size()) {
                status = IPP_STATUS_ERROR_NOT_FOUND;
                break;
            }
            Job &job = m_jobs[index];
            job.format = text(request, "document-format");
            // Documents sent to one job are concatenated. The format keeps the last one given, and
            // complete is set only when last-document is true.
            job.data += document;
            ipp_attribute_t *last = ippFindAttribute(request, "last-document", IPP_TAG_BOOLEAN);
            job.complete = last && ippGetBoolean(last, 0);
            addJob(response, index + 1);
            break;
        }
        // Answered with OK and no change to any job.
        case IPP_OP_CANCEL_JOB:
            break;
        default:
            status = IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED;
            break;
        }
    }
    ippSetStatusCode(response, status);
    QByteArray out;
    ippWriteIO(&out, writeBytes, 1, nullptr, response);
    ippDelete(response);
    ippDelete(request);
    return out;
}

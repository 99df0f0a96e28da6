#pragma once

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

// The far end of a device a test stands in for: a FIFO (or any file) opened
// for reading without blocking, so the code under test can open it for
// writing. read() waits for data only as a guard against a hang; a test never
// asserts on how long anything took.
class FifoReader
{
public:
    // Makes the FIFO when makeFifo is set, then opens path for reading.
    explicit FifoReader(const QString &path, bool makeFifo = true)
    {
        const QByteArray name = path.toLocal8Bit();
        if (makeFifo)
            ::mkfifo(name.constData(), 0600);
        m_fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    }
    ~FifoReader()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FifoReader(const FifoReader &) = delete;
    FifoReader &operator=(const FifoReader &) = delete;

    bool isOpen() const { return m_fd >= 0; }

    // What has arrived so far, without waiting.
    QByteArray available()
    {
        QByteArray out;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0)
            out.append(buffer, n);
        return out;
    }

    // Reads until count bytes came or nothing more arrives within the guard.
    QByteArray read(qsizetype count, int guardMs = 20000)
    {
        QByteArray out;
        while (out.size() < count) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, guardMs) <= 0)
                break;
            const QByteArray chunk = available();
            if (chunk.isEmpty() && (p.revents & POLLHUP))
                break;
            out += chunk;
        }
        return out;
    }

private:
    int m_fd = -1;
};

#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// Two pseudo-terminals joined by socat: the display's port at one end, the
// test reading at the other (with FifoReader), as a customer display on a
// null-modem cable would.
class PortPair
{
public:
    explicit PortPair(const QString &folder)
        : m_display(folder + QStringLiteral("/display")), m_far(folder + QStringLiteral("/far"))
    {
        m_socat.setReadChannel(QProcess::StandardError);
        m_socat.start(QStringLiteral("socat"), {QStringLiteral("-d"), QStringLiteral("-d"),
                                                QStringLiteral("pty,raw,echo=0,link=") + m_display,
                                                QStringLiteral("pty,raw,echo=0,link=") + m_far});
        // socat names both ends, then says it is passing data.
        QByteArray said;
        while (!said.contains("starting data transfer loop") && m_socat.waitForReadyRead(20000))
            said += m_socat.readAllStandardError();
        m_started = said.contains("starting data transfer loop");
    }
    ~PortPair()
    {
        m_socat.kill();
        m_socat.waitForFinished();
    }
    PortPair(const PortPair &) = delete;
    PortPair &operator=(const PortPair &) = delete;

    bool started() const { return m_started; }
    const QString &displayPort() const { return m_display; }
    const QString &farEnd() const { return m_far; }

private:
    QString m_display;
    QString m_far;
    QProcess m_socat;
    bool m_started = false;
};

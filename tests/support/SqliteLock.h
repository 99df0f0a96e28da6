#pragma once

#include <QProcess>
#include <QString>
#include <QtTest>

// A SQLite file locked by another process (SqliteLockHolder) for as long as
// this lives or until release(). The lock is in place when the constructor
// returns, or isLocked() says it could not be taken.
class SqliteLock
{
public:
    enum class Mode
    {
        // Nobody else may even read the file.
        Exclusive,
        // A write transaction held open: others read, nobody else writes.
        Write
    };

    SqliteLock(const QString &file, Mode mode)
    {
        m_holder.start(
            QString::fromUtf8(SQLITE_LOCK_HOLDER),
            {QString::fromLatin1(mode == Mode::Exclusive ? "exclusive" : "write"), file});
        m_locked = m_holder.waitForStarted() && waitForLine();
        if (!m_locked)
            qWarning("lock holder failed: %s", m_holder.readAllStandardError().constData());
    }
    ~SqliteLock() { release(); }
    SqliteLock(const SqliteLock &) = delete;
    SqliteLock &operator=(const SqliteLock &) = delete;

    bool isLocked() const { return m_locked; }

    // Ends the holder, and with it the lock.
    void release()
    {
        if (m_holder.state() == QProcess::NotRunning)
            return;
        m_holder.write("\n");
        m_holder.closeWriteChannel();
        if (!m_holder.waitForFinished(10000))
            m_holder.kill();
        m_holder.waitForFinished();
        m_locked = false;
    }

private:
    bool waitForLine()
    {
        while (!m_holder.canReadLine()) {
            if (!m_holder.waitForReadyRead(10000))
                return false;
        }
        return m_holder.readLine().trimmed() == "locked";
    }

    QProcess m_holder;
    bool m_locked = false;
};

Q_DECLARE_METATYPE(SqliteLock::Mode)

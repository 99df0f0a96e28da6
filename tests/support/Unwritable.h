#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

// Makes a file or folder one the program may not write, for as long as this
// lives: its write permissions go, and where that does not stop the process
// (root writes regardless of them) the file is also marked immutable with
// chattr, which stops root too. isUnwritable() tells whether it worked; a test
// that relies on it checks that first, so that a machine where neither works
// fails the test instead of passing it unexercised.
class Unwritable
{
public:
    explicit Unwritable(const QString &path) : m_path(path), m_name(QFile::encodeName(path))
    {
        struct stat status = {};
        if (::stat(m_name.constData(), &status) != 0)
            return;
        m_mode = status.st_mode & 07777;
        ::chmod(m_name.constData(), m_mode & ~mode_t(0222));
        if (::access(m_name.constData(), W_OK) == 0)
            m_immutable = QProcess::execute(QString::fromLatin1("chattr"),
                                            {QString::fromLatin1("+i"), m_path}) == 0;
    }
    ~Unwritable()
    {
        if (m_immutable)
            QProcess::execute(QString::fromLatin1("chattr"), {QString::fromLatin1("-i"), m_path});
        if (m_mode)
            ::chmod(m_name.constData(), m_mode);
    }
    Unwritable(const Unwritable &) = delete;
    Unwritable &operator=(const Unwritable &) = delete;

    bool isUnwritable() const { return ::access(m_name.constData(), W_OK) != 0; }

private:
    QString m_path;
    QByteArray m_name;
    mode_t m_mode = 0;
    bool m_immutable = false;
};

#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

// A CUPS scheduler standing in for cupsd on a local socket, so that the
// program's own CUPS calls run as they do at a till: the queues a test sets
// up, in the state it chooses, and every job sent to them, byte for byte.
// It answers what a raw job needs (printer attributes, Create-Job,
// Send-Document, Cancel-Job) and refuses the rest.
//
// While it lives, the CUPS client of the thread that made it talks to it
// instead of the system's scheduler.
//
//   FakeCupsServer cups(dir.filePath(u"cups.sock"_s));
//   cups.addQueue(u"POS58"_s, {.paused = true});
//   RawPrintJob::send(u"POS58"_s, u"pos print"_s, bytes);
//   QCOMPARE(cups.jobs().at(0).data, bytes);
class FakeCupsServer
{
public:
    struct Queue
    {
        bool paused = false;   // printer-state stopped
        bool accepting = true; // printer-is-accepting-jobs
    };

    struct Job
    {
        QString printer;
        QString title;  // job-name
        QString format; // document-format of the document
        QByteArray data;
        bool complete = false; // the last document arrived
    };

    explicit FakeCupsServer(const QString &socketPath);
    ~FakeCupsServer();
    FakeCupsServer(const FakeCupsServer &) = delete;
    FakeCupsServer &operator=(const FakeCupsServer &) = delete;

    bool isListening() const { return m_listener >= 0; }
    // The scheduler goes away; the client still looks for it on the socket.
    void stop();

    // An idle queue that takes jobs.
    void addQueue(const QString &name);
    void addQueue(const QString &name, Queue state);
    QList<Job> jobs() const;

private:
    struct Connection;

    void run();
    // Handles every whole request the connection has received; false when
    // the connection is to be dropped.
    bool serve(Connection &connection);
    // The IPP response to the IPP request (and document) in body.
    QByteArray answer(const QByteArray &body);

    QString m_socketPath;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;

    mutable std::mutex m_mutex;
    QHash<QString, Queue> m_queues;
    QList<Job> m_jobs;
};

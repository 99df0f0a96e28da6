/*
 * Runs a modal wait window while a future computes a text, then returns that text. A
 * QFutureWatcher on the future sets the window's done flag and accepts it when the future
 * finishes. Until that flag is set, Esc and the close button are ignored, so only the watcher can
 * end the modal loop.
 */
#include "gui/maintenance/JobWait.h"

#include "gui/base/Prompt.h"

#include <QCloseEvent>
#include <QFutureWatcher>
#include <QProgressDialog>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Neither Esc nor the window's close ends the wait: the work goes on anyway,
// and the window would only hide it.
class WaitDialog : public QProgressDialog
{
public:
    WaitDialog(const QString &text, QWidget *parent)
        : QProgressDialog(text, QString(), 0, 0, parent)
    {
        setObjectName(u"WaitDialog"_s);
        setMinimumDuration(0);
        setMinimumWidth(320);
        setAutoClose(false);
        setAutoReset(false);
    }
    bool done = false;

    void reject() override
    {
        if (done)
            QProgressDialog::reject();
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (done)
            QProgressDialog::closeEvent(event);
        else
            event->ignore();
    }
};
} // namespace

QString JobWait::run(QWidget *parent, const QString &title, const QString &text,
                     QFuture<QString> job)
{
    WaitDialog wait(text, parent);
    wait.setWindowTitle(title);
    QFutureWatcher<QString> watcher;
    QObject::connect(&watcher, &QFutureWatcher<QString>::finished, &wait, [&wait] {
        wait.done = true;
        wait.accept();
    });
    watcher.setFuture(job);
    // When the job has already ended, no window is shown. waitForFinished still runs, so result()
    // is only read once the job is done.
    if (!job.isFinished())
        Prompt::current().exec(wait);
    job.waitForFinished();
    return job.result();
}

} // namespace smpos

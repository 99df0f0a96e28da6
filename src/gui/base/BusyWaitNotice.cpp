/*
 * Waits for a locked database in two stages. First it waits through the base's waitQuietly for
 * m_quietMs; if still refused, it shows a modal window whose timer calls attempt every 200 ms and
 * refreshes the waited seconds. A true attempt accepts the window, and an exception rejects it and
 * is rethrown once exec returns. 放弃 rejects it, and wait returns false.
 */
#include "gui/base/BusyWaitNotice.h"

#include "gui/base/Prompt.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// How often the window tries again; each try waits a moment for the lock itself.
constexpr int RetryIntervalMs = 200;

QString waitingText(const QString &database, qint64 waitedMs)
{
    return u"%1 正被其它程序占用，正在等待它释放……\n已等待 %2 秒。\n\n数据库一空出来就会自动继"
           "续；点“放弃”则不再等待，本次操作不做。"_s.arg(database)
               .arg(waitedMs / 1000);
}
} // namespace

BusyWaitNotice::BusyWaitNotice(int quietMs) : m_quietMs(quietMs) {}

bool BusyWaitNotice::wait(const QString &database, const std::function<bool()> &attempt)
{
    // Without an application, or off the window thread, no window can be shown, so the whole wait
    // stays quiet up to QuietLimitMs.
    if (!qApp || QThread::currentThread() != qApp->thread())
        return waitQuietly(attempt, QuietLimitMs);
    QElapsedTimer waited;
    // Started before the quiet stage, so the shown seconds count the whole wait; after a 1500 ms
    // quiet stage the window first reads 已等待 1 秒.
    waited.start();
    if (waitQuietly(attempt, m_quietMs))
        return true;

    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(u"BusyWaitNotice"_s);
    dialog.setWindowTitle(u"系统提示"_s);
    auto *text = new QLabel(waitingText(database, waited.elapsed()), &dialog);
    text->setObjectName(u"waitingText"_s);
    text->setWordWrap(true);
    text->setMinimumWidth(360);
    auto *giveUp = new QPushButton(u"放弃"_s, &dialog);
    giveUp->setObjectName(u"giveUp"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(giveUp);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addLayout(buttons);
    QObject::connect(giveUp, &QPushButton::clicked, &dialog, &QDialog::reject);

    bool through = false;
    std::exception_ptr failure;
    QTimer retry;
    retry.setInterval(RetryIntervalMs);
    QObject::connect(&retry, &QTimer::timeout, &dialog, [&] {
        // A timeout still arriving after the outcome is settled returns at once, so attempt never
        // runs again.
        if (through || failure)
            return;
        // No exception may reach the event loop: it is taken to the caller.
        try {
            through = attempt();
        } catch (...) {
            failure = std::current_exception();
        }
        if (through || failure) {
            retry.stop();
            if (through)
                dialog.accept();
            else
                dialog.reject();
            return;
        }
        text->setText(waitingText(database, waited.elapsed()));
    });
    retry.start();
    // Goes through Prompt so a test's prompt can run the window; the retry timer keeps firing
    // inside its event loop.
    Prompt::current().exec(dialog);
    retry.stop();
    // Rethrown only here, outside the event loop, so the caller receives the attempt's own
    // exception.
    if (failure)
        std::rethrow_exception(failure);
    return through;
}

} // namespace smpos

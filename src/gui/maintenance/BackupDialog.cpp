/*
 * Holds the backup and restore dialog, which only gathers a file name and confirms it, and the two
 * static commands that do the work around it. runBackup proposes a name built from the current
 * time in the station's backup folder, runs BackupJob under a wait window and logs the outcome.
 * runRestore closes the shared database and runs DatabaseRestore's prepare and replace on a worker
 * thread. It then finishes the restore or reopens the database, and logs. Failures travel as
 * message text, and writeLog keeps a failed log write from escaping.
 */
#include "gui/maintenance/BackupDialog.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/data/SysLog.h"
#include "core/maintenance/BackupJob.h"
#include "core/maintenance/DatabaseBackup.h"
#include "core/maintenance/DatabaseRestore.h"
#include "gui/base/Prompt.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/maintenance/JobWait.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
const QString LogType = u"数据备份恢复"_s;

// The log row of a backup or restore; a log that cannot be written must not
// hide what happened to the data, which has been shown already.
void writeLog(const QString &content)
{
    try {
        SysLog::write(Database::shared(), Session::operatorId(), LogType, content);
    } catch (const AppError &e) {
        // A log that cannot be written is reported only to the debug output, and the caller
        // carries on.
        qWarning("backup log row not written: %s", qPrintable(e.message()));
    }
}
} // namespace

BackupDialog::BackupDialog(Mode mode, const QString &file, QWidget *parent)
    : BaseForm(parent), m_mode(mode),
      m_file(new LabeledEdit(mode == Backup ? u"请选择要备份数据库的位置："_s : u"数据库恢复从："_s,
                             this, LabeledEdit::LabelPosition::Above))
{
    setObjectName(u"TBackDBFrm"_s);
    setWindowTitle(mode == Backup ? u"数据库备份"_s : u"数据库恢复"_s);
    // No border icons: the buttons close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_file->setObjectName(u"LabeledEdit1"_s);
    // Read-only, so the user changes the name only through browse's file dialog.
    m_file->setReadOnly(true);
    m_file->setText(file);
    m_file->lineEdit()->setMinimumWidth(340);
    auto *browseButton = new QPushButton(u"浏览"_s, this);
    browseButton->setObjectName(u"SpeedButton1"_s);
    auto *startButton = new QPushButton(u"开始"_s, this);
    startButton->setObjectName(u"BitBtn1"_s);
    auto *cancelButton = new QPushButton(u"取消"_s, this);
    cancelButton->setObjectName(u"BitBtn2"_s);
    // Not auto-default, so Enter does not press whichever button has focus.
    for (QPushButton *b : {browseButton, startButton, cancelButton})
        b->setAutoDefault(false);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browseButton, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addStretch(1);
    layout->addLayout(buttonRow({startButton, cancelButton}));
    setFixedSize(480, 150);

    connect(browseButton, &QPushButton::clicked, this, &BackupDialog::browse);
    connect(startButton, &QPushButton::clicked, this, &BackupDialog::start);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString BackupDialog::fileName() const
{
    // Trimmed, so a name made only of blanks counts as empty and start ignores it.
    return m_file->text().trimmed();
}

QString BackupDialog::backupFilter()
{
    return u"*.dbbak (*.dbbak)"_s;
}

void BackupDialog::browse()
{
    const QString current = fileName();
    QString chosen;
    if (m_mode == Backup) {
        chosen =
            Prompt::current().saveFileName(this, windowTitle(), current, backupFilter(), nullptr);
        // A name without an extension gets .dbbak: "shop" becomes "shop.dbbak", while "shop.bak"
        // keeps its own extension.
        if (!chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
            chosen += u".dbbak"_s;
    } else {
        // A restore picks an existing file, starting from the current name.
        chosen = Prompt::current().openFileName(this, windowTitle(), current, backupFilter());
    }
    if (!chosen.isEmpty())
        m_file->setText(QDir::toNativeSeparators(chosen));
}

void BackupDialog::start()
{
    if (fileName().isEmpty())
        return;
    // The question's default answer is No, so a restore needs a deliberate yes.
    if (m_mode == Restore &&
        !Prompt::ask(this, u"恢复数据库将覆盖现有数据，确定恢复备份数据库吗？"_s,
                     Prompt::Answer::No))
        return;
    accept();
}

void BackupDialog::keyPressEvent(QKeyEvent *event)
{
    // Alt+F4 would close it past its buttons.
    if (event->key() == Qt::Key_F4 && event->modifiers() & Qt::AltModifier) {
        // Accepting the event keeps it from reaching the base form, so the dialog stays open.
        event->accept();
        return;
    }
    BaseForm::keyPressEvent(event);
}

void BackupDialog::runBackup(QWidget *parent)
{
    const StationSettings &settings = StationSettings::current();
    // The folder setting, or its default, is joined with a name built from the current date and
    // time.
    const QString file =
        QDir(settings.backupFolderOrDefault(settings.backupFolder))
            .filePath(DatabaseBackup::proposedFileName(QDateTime::currentDateTime()));
    BackupDialog dialog(Backup, QDir::toNativeSeparators(file), parent);
    if (Prompt::current().exec(dialog) != QDialog::Accepted)
        return;

    // JobWait::run waits for the job behind the wait window and returns its failure text, which is
    // empty when the backup succeeded.
    const QString failure =
        JobWait::run(parent, dialog.windowTitle(), u"正在备份数据，请稍候....."_s,
                     BackupJob::start(Database::shared().settings(),
                                      QDir::fromNativeSeparators(dialog.fileName())));
    if (!failure.isEmpty()) {
        Prompt::error(parent, u"数据备份失败："_s + failure);
        writeLog(u"数据库备份失败："_s + failure);
        return;
    }
    writeLog(u"数据库备份"_s);
}

void BackupDialog::runRestore(QWidget *parent)
{
    BackupDialog dialog(Restore, QString(), parent);
    if (Prompt::current().exec(dialog) != QDialog::Accepted)
        return;

    Database &db = Database::shared();
    // Created before the close and held by a shared pointer that the worker lambda copies, so it
    // lives as long as either side still needs it.
    auto restore = std::make_shared<DatabaseRestore>(db.settings(),
                                                     QDir::fromNativeSeparators(dialog.fileName()));
    // The program's connection stays closed while the file under it changes.
    db.close();
    QString failure = JobWait::run(parent, dialog.windowTitle(), u"正在恢复数据，请稍候....."_s,
                                   QtConcurrent::run([restore] {
                                       try {
                                           // prepare runs, then replace; an AppError from either
                                           // becomes the returned message, and no other exception
                                           // is caught here.
                                           restore->prepare();
                                           restore->replace();
                                           return QString();
                                       } catch (const AppError &e) {
                                           return e.message();
                                       }
                                   }));
    // On success the restore is finished against the database; on failure the database is opened
    // again.
    try {
        if (failure.isEmpty())
            restore->finish(db);
        else
            db.open(true);
    } catch (const AppError &e) {
        // A failure while finishing or reopening is added to the job's message on a new line, or
        // stands alone when the job itself succeeded.
        failure = failure.isEmpty() ? e.message() : failure + u"\n"_s + e.message();
    }
    if (!failure.isEmpty()) {
        Prompt::error(parent, failure);
        writeLog(u"数据库恢复失败："_s + failure);
        return;
    }
    // Shop data is reloaded from the restored database only when station settings exist.
    if (StationSettings::hasCurrent())
        StationSettings::current().loadShopData(db);
    writeLog(u"数据库恢复"_s);
}

} // namespace smpos

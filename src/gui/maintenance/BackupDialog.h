#pragma once

#include "gui/base/BaseForm.h"

class QPushButton;

namespace smpos {

class LabeledEdit;

// "数据库备份" and "数据库恢复": the backup file to write or to restore from,
// chosen with "浏览"; "开始" goes on with a file, and for a restore only after
// the question. The commands around it make the copy while a wait window
// shows and write the log row.
class BackupDialog : public BaseForm
{
    Q_OBJECT

public:
    enum Mode
    {
        Backup,
        Restore
    };

    // file: the name proposed (a backup's default name).
    BackupDialog(Mode mode, const QString &file, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    QString fileName() const;

    // "浏览", "开始".
    void browse();
    void start();

    // The main window's commands: the dialog, then the copy with its wait
    // window, then the log row. A backup or restore that fails is shown and
    // logged as failed; one the user cancelled writes nothing.
    static void runBackup(QWidget *parent);
    static void runRestore(QWidget *parent);

    static QString backupFilter();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Mode m_mode;
    LabeledEdit *m_file; // LabeledEdit1
};

} // namespace smpos

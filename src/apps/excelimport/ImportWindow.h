#pragma once

#include "core/data/ConnectionSettings.h"
#include "core/import/MasterDataImport.h"
#include "gui/base/BaseForm.h"

#include <QFutureWatcher>

class QCloseEvent;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace smpos {

class LabeledEdit;

// The import tool's one window: choose goods or clients and a workbook, and
// import its sheet sheet1. The import runs off the GUI thread on a
// connection of its own while the window shows its progress and refuses to
// close. A finished import is told in a message; after a success the window
// closes, after a failure it stays open so that another file can be chosen.
class ImportWindow : public BaseForm
{
    Q_OBJECT

public:
    ImportWindow(ConnectionSettings settings, QString sampleFolder, QWidget *parent = nullptr);
    ~ImportWindow() override;

    MasterDataImport::Kind kind() const;
    bool isBusy() const { return m_busy; }

    static QString fileCaption(MasterDataImport::Kind kind);

signals:
    // After the message of an import that got past the file check.
    void importFinished(bool ok);

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showKind();
    void browse();
    void startImport();
    void importDone();
    void setBusy(bool busy);

    ConnectionSettings m_settings;
    QString m_sampleFolder;
    QLabel *m_hint;
    QGroupBox *m_options;
    QRadioButton *m_goodsOption;
    QRadioButton *m_clientsOption;
    LabeledEdit *m_file;
    QPushButton *m_browse;
    QProgressBar *m_gauge;
    QLabel *m_progressText;
    QPushButton *m_start;
    QPushButton *m_close;
    QFutureWatcher<MasterDataImport::Result> m_watcher;
    bool m_busy = false;
};

} // namespace smpos

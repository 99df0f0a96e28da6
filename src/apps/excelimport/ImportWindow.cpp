/*
 * Builds a fixed-size dialog with a goods-or-clients choice, a file edit with a browse button, a
 * progress gauge and text, and start and close buttons. Starting an import sets the busy state,
 * which shows a wait cursor and disables start, then hands the future from ImportJob::start to
 * m_watcher. The watcher's progress signals drive the gauge and the label, and its finished signal
 * runs importDone. While m_busy is set, reject and closeEvent refuse to close the window.
 * importDone clears busy, then accepts the dialog on success or resets the gauge and stays open on
 * failure.
 */
#include "ImportWindow.h"

#include "core/import/ImportJob.h"
#include "gui/base/Prompt.h"
#include "gui/controls/LabeledEdit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

// Every widget is parented to this or to m_options, so Qt deletes them with the window. The file
// caption starts as the goods caption to match the goods option checked below.
ImportWindow::ImportWindow(ConnectionSettings settings, QString sampleFolder, QWidget *parent)
    : BaseForm(parent), m_settings(std::move(settings)), m_sampleFolder(std::move(sampleFolder)),
      m_hint(new QLabel(u"说明：导入格式请参照目录下面的EXCEL文件"_s, this)),
      m_options(new QGroupBox(u"导入选项"_s, this)),
      m_goodsOption(new QRadioButton(u"导入商品信息"_s, m_options)),
      m_clientsOption(new QRadioButton(u"导入客户信息"_s, m_options)),
      m_file(new LabeledEdit(fileCaption(MasterDataImport::Kind::Goods), this,
                             LabeledEdit::LabelPosition::Above)),
      m_browse(new QPushButton(u"浏览...."_s, this)), m_gauge(new QProgressBar(this)),
      m_progressText(new QLabel(this)), m_start(new QPushButton(u"开始导入"_s, this)),
      m_close(new QPushButton(u"关闭"_s, this))
{
    setObjectName(u"TForm1"_s);
    setWindowTitle(u"商品、客户基础资料数据导入工具"_s);
    // No minimise, maximise or close box: the window closes by its button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_hint->setObjectName(u"Label1"_s);
    m_options->setObjectName(u"RadioGroup1"_s);
    m_goodsOption->setObjectName(u"RadioGroup1Goods"_s);
    m_clientsOption->setObjectName(u"RadioGroup1Clients"_s);
    m_goodsOption->setChecked(true);
    auto *options = new QHBoxLayout(m_options);
    options->addWidget(m_goodsOption, 1);
    options->addWidget(m_clientsOption, 1);

    m_file->setObjectName(u"LabeledEdit1"_s);
    m_browse->setObjectName(u"Button1"_s);
    m_start->setObjectName(u"Button2"_s);
    m_close->setObjectName(u"Button3"_s);
    // In a dialog, an autoDefault button becomes the default when it has focus and is pressed by
    // Enter; turning this off keeps Enter in the file edit from browsing, starting or closing.
    for (QPushButton *button : {m_browse, m_start, m_close})
        button->setAutoDefault(false);

    auto *progressPanel = new QFrame(this);
    progressPanel->setObjectName(u"Panel1"_s);
    progressPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_gauge->setObjectName(u"Gauge1"_s);
    // A range of 0 to 1 at value 0 shows an empty, still bar until the job reports a range of its
    // own.
    m_gauge->setRange(0, 1);
    m_gauge->setValue(0);
    auto *gaugeLayout = new QVBoxLayout(progressPanel);
    gaugeLayout->setContentsMargins(4, 4, 4, 4);
    gaugeLayout->addWidget(m_gauge);

    m_progressText->setObjectName(u"Panel2"_s);
    m_progressText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_progressText->setAlignment(Qt::AlignCenter);
    // One text line plus 10 pixels keeps the empty label at its final height before any progress
    // text arrives.
    m_progressText->setMinimumHeight(m_progressText->fontMetrics().height() + 10);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse, 0, Qt::AlignBottom);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_hint);
    layout->addWidget(m_options);
    layout->addLayout(fileRow);
    layout->addWidget(progressPanel);
    layout->addWidget(m_progressText);
    layout->addLayout(buttonRow({m_start, m_close}));
    m_file->setMinimumWidth(360);
    // A fixed size, as the tool has always had.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Only the goods button is watched: the two options are exclusive, so any change of choice
    // toggles it.
    connect(m_goodsOption, &QRadioButton::toggled, this, &ImportWindow::showKind);
    connect(m_browse, &QPushButton::clicked, this, &ImportWindow::browse);
    connect(m_start, &QPushButton::clicked, this, &ImportWindow::startImport);
    connect(m_close, &QPushButton::clicked, this, &ImportWindow::reject);
    connect(&m_watcher, &QFutureWatcherBase::progressRangeChanged, m_gauge,
            &QProgressBar::setRange);
    connect(&m_watcher, &QFutureWatcherBase::progressValueChanged, m_gauge,
            &QProgressBar::setValue);
    connect(&m_watcher, &QFutureWatcherBase::progressTextChanged, m_progressText, &QLabel::setText);
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &ImportWindow::importDone);
}

// setBusy(true) pushed an override cursor that importDone never popped if the window is destroyed
// mid-import, so it is popped here to keep the cursor stack balanced.
ImportWindow::~ImportWindow()
{
    // The job's connection must not outlive its thread's work on the shop.
    m_watcher.waitForFinished();
    if (m_busy)
        QApplication::restoreOverrideCursor();
}

QString ImportWindow::fileCaption(MasterDataImport::Kind kind)
{
    return kind == MasterDataImport::Kind::Clients ? u"请选择要导入的客户资料："_s
                                                   : u"请选择要导入的商品资料："_s;
}

MasterDataImport::Kind ImportWindow::kind() const
{
    return m_clientsOption->isChecked() ? MasterDataImport::Kind::Clients
                                        : MasterDataImport::Kind::Goods;
}

void ImportWindow::showKind()
{
    // The file name stays: one workbook may be tried as either kind.
    m_file->setCaption(fileCaption(kind()));
}

void ImportWindow::browse()
{
    const QString current = m_file->text().trimmed();
    // A path such as D:\data\goods.xls opens the dialog in D:/data; an empty edit opens it in the
    // sample folder.
    const QString folder = current.isEmpty() ? m_sampleFolder : QFileInfo(current).absolutePath();
    const QString chosen = Prompt::current().openFileName(
        this, u"打开"_s, folder, u"Excel 工作簿 (*.xls *.xlsx);;所有文件 (*)"_s);
    // An empty result, from a cancelled dialog, leaves the edit as it was.
    if (!chosen.isEmpty())
        m_file->setText(QDir::toNativeSeparators(chosen));
}

void ImportWindow::setBusy(bool busy)
{
    // Repeating the current state returns early, so each pushed cursor is popped exactly once.
    if (busy == m_busy)
        return;
    m_busy = busy;
    m_start->setEnabled(!busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void ImportWindow::startImport()
{
    if (m_busy)
        return;
    setBusy(true);
    const QString path = m_file->text().trimmed();
    // The busy state is set before this check and cleared on an empty path, so nothing is left
    // pending.
    if (path.isEmpty()) {
        Prompt::error(this, u"请选择要导入的文件！"_s);
        setBusy(false);
        return;
    }
    // A second run starts from an empty gauge instead of the last run's value.
    m_gauge->setRange(0, 1);
    m_gauge->setValue(0);
    m_progressText->clear();
    // The job gets '/' separators; the edit shows native ones.
    m_watcher.setFuture(ImportJob::start(m_settings, kind(), QDir::fromNativeSeparators(path)));
}

void ImportWindow::importDone()
{
    // A future that finished without a result yields a default-constructed Result, instead of
    // result() being read from an empty future.
    const MasterDataImport::Result result =
        m_watcher.future().resultCount() > 0 ? m_watcher.result() : MasterDataImport::Result{};
    // The wait cursor is dropped before the modal message appears.
    setBusy(false);
    if (result.ok) {
        Prompt::information(this, result.message);
        emit importFinished(true);
        // Accepting closes the window; excelimport's main quits on the dialog's finished signal.
        accept();
        return;
    }
    // Nothing was kept; the window stays so that the user can mend the
    // workbook or pick another one. The gauge stops, empty: a workbook that
    // failed before its rows were counted left it running.
    m_gauge->setRange(0, 1);
    m_gauge->setValue(0);
    m_progressText->clear();
    Prompt::error(this, result.message);
    emit importFinished(false);
}

// Escape and the close button both reach reject; both are ignored while an import runs.
void ImportWindow::reject()
{
    if (m_busy)
        return;
    BaseForm::reject();
}

// Covers other close requests, such as the system close shortcut, so the window and its running
// job stay.
void ImportWindow::closeEvent(QCloseEvent *event)
{
    if (m_busy) {
        event->ignore();
        return;
    }
    BaseForm::closeEvent(event);
}

} // namespace smpos

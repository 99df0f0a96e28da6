/*
 * Edits one report template file as plain text beside a live preview. The constructor loads the
 * file, or the empty template source when the file is missing. A single-shot 400 ms timer,
 * restarted on each text change, calls refreshPreview. That parses the source, binds
 * TemplateSamples data and variables chosen by the file's base name, lays it out and redraws the
 * page images. m_error, m_preview, m_newFile and the document's modified flag are the state
 * showStatus turns into the status line. save refreshes first so it can warn about errors and
 * writes through QSaveFile; reject offers to save before closing.
 */
#include "gui/maintenance/TemplateDesigner.h"

#include "core/base/AppError.h"
#include "gui/base/Prompt.h"
#include "gui/maintenance/TemplateSamples.h"
#include "gui/templates/PrintTemplate.h"
#include "gui/templates/ReportTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// Small papers are drawn larger, so a label or a receipt stays readable.
int previewDpi(const QSizeF &pageMm)
{
    // Picks the dpi that makes the page at least 420 pixels wide, but not below 90. A 58 mm paper
    // is 2.28 in, so 420 / 2.28 gives 184 dpi. A 210 mm page gives about 51, which is raised to
    // 90.
    constexpr double minimumWidthPixels = 420;
    return std::max(90, qRound(minimumWidthPixels / (pageMm.width() / 25.4)));
}

} // namespace

TemplateDesigner::TemplateDesigner(const QString &file, QWidget *parent)
    : BaseForm(parent), m_source(new QPlainTextEdit(this)), m_previewArea(new QScrollArea(this)),
      m_status(new QLabel(this)), m_save(new QPushButton(u"保存"_s, this)),
      m_close(new QPushButton(u"关闭"_s, this)), m_file(file), m_refresh(new QTimer(this)),
      m_pages(new QWidget), m_pagesLayout(new QVBoxLayout(m_pages))
{
    setObjectName(u"TemplateDesigner"_s);
    setWindowTitle(u"报表设计 - %1"_s.arg(QFileInfo(file).fileName()));
    m_source->setObjectName(u"EdtSource"_s);
    m_previewArea->setObjectName(u"PreviewArea"_s);
    m_status->setObjectName(u"LblStatus"_s);
    m_save->setObjectName(u"BtnSave"_s);
    m_close->setObjectName(u"BtnClose"_s);
    m_save->setShortcut(QKeySequence::Save);
    m_save->setAutoDefault(false);
    m_close->setAutoDefault(false);

    m_source->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_source->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab stops are two spaces wide in the fixed font.
    m_source->setTabStopDistance(m_source->fontMetrics().horizontalAdvance(u' ') * 2);
    m_pagesLayout->setSpacing(12);
    m_pagesLayout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pages->setBackgroundRole(QPalette::Dark);
    m_pages->setAutoFillBackground(true);
    // m_pages was made without a parent; setWidget hands it to the scroll area, which then owns
    // it.
    m_previewArea->setWidget(m_pages);
    m_previewArea->setWidgetResizable(true);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_source);
    splitter->addWidget(m_previewArea);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    // The long source lines would otherwise claim all the width.
    splitter->setSizes({520, 560});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_status);
    QHBoxLayout *buttons = buttonRow({m_save, m_close});
    layout->addLayout(buttons);
    // Fits a 1024×768 till screen with its title bar.
    resize(1000, 690);

    // A file that exists but cannot be read leaves the editor empty with m_error set, and the
    // constructor then shows only the status, not a preview.
    QFile in(file);
    if (in.exists()) {
        if (in.open(QIODevice::ReadOnly))
            m_source->setPlainText(QString::fromUtf8(in.readAll()));
        else
            m_error = u"无法读取报表模板文件：%1（%2）"_s.arg(QDir::toNativeSeparators(file),
                                                              in.errorString());
    } else {
        m_newFile = true;
        // A missing file is not an error: it starts from the empty template source, and m_newFile
        // makes the status line say that saving will create it.
        m_source->setPlainText(ReportTemplate::emptySource());
    }
    // Setting the text marks the document modified; clearing the flag makes a just-loaded or fresh
    // file count as unchanged, so closing without edits asks nothing.
    m_source->document()->setModified(false);

    // Redraw once the typing pauses, not on every key.
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(400);
    connect(m_refresh, &QTimer::timeout, this, &TemplateDesigner::refreshPreview);
    // Every change restarts the timer, so the preview is laid out 400 ms after the last keystroke.
    connect(m_source, &QPlainTextEdit::textChanged, m_refresh, qOverload<>(&QTimer::start));
    // The unsaved note in the status line follows the modified flag as soon as it toggles, without
    // waiting for a preview.
    connect(m_source->document(), &QTextDocument::modificationChanged, this,
            [this] { showStatus(); });
    connect(m_save, &QPushButton::clicked, this, &TemplateDesigner::save);
    connect(m_close, &QPushButton::clicked, this, &TemplateDesigner::reject);

    if (m_error.isEmpty())
        refreshPreview();
    else
        showStatus();
}

QString TemplateDesigner::baseName() const
{
    return QFileInfo(m_file).completeBaseName();
}

bool TemplateDesigner::isModified() const
{
    return m_source->document()->isModified();
}

void TemplateDesigner::refreshPreview()
{
    // Stopped first, so a direct call from save or the constructor does not leave a pending
    // timeout that would lay out the same text again.
    m_refresh->stop();
    try {
        // Parsing and layout failures both arrive as AppError. The sample rows and variables are
        // picked by base name, so the preview binds what the printing window would.
        PrintTemplate report(ReportTemplate::parse(m_source->toPlainText(), m_file));
        report.setData(TemplateSamples::data(baseName(), report.report()));
        report.setVariablesPerRow(TemplateSamples::variables(baseName(), report.report()));
        m_preview = report.layout();
        m_error.clear();
        showPages();
    } catch (const AppError &e) {
        // The last good pages stay, so a half-typed element does not blank them.
        m_error = e.message();
    }
    showStatus();
}

void TemplateDesigner::showPages()
{
    // takeAt returns null once the layout is empty. Each old page label is deleted with its layout
    // item before the new pages are rendered.
    while (QLayoutItem *item = m_pagesLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // One dpi for every page, taken from the layout's page size.
    const int dpi = previewDpi(m_preview->pageSize());
    for (int page = 0; page < m_preview->pageCount(); ++page) {
        auto *label = new QLabel(m_pages);
        label->setObjectName(u"PreviewPage%1"_s.arg(page + 1));
        label->setPixmap(QPixmap::fromImage(m_preview->render(page, dpi)));
        m_pagesLayout->addWidget(label);
    }
}

void TemplateDesigner::showStatus()
{
    QStringList parts;
    if (m_newFile)
        parts << u"模板文件不存在，已打开空白模板，保存后创建：%1"_s.arg(
            QDir::toNativeSeparators(m_file));
    if (!m_error.isEmpty()) {
        parts << m_error;
        m_status->setStyleSheet(u"color: #c00000;"_s);
    } else {
        m_status->setStyleSheet(QString());
        if (m_preview)
            parts << u"预览（示例数据）：共 %1 页"_s.arg(m_preview->pageCount());
    }
    if (isModified())
        parts << u"已修改，尚未保存"_s;
    // The parts are joined with an ideographic space. The new-file note comes first, then the
    // error or the page count, then the unsaved note.
    m_status->setText(parts.join(u"　"_s));
}

bool TemplateDesigner::save()
{
    // Lays out the text about to be written at once, so m_error matches it rather than a preview
    // up to 400 ms old.
    refreshPreview();
    if (!m_error.isEmpty() &&
        !Prompt::ask(this, u"报表模板有错误：\n%1\n仍然保存吗？"_s.arg(m_error),
                     Prompt::Answer::No))
        return false;

    const QString shown = QDir::toNativeSeparators(m_file);
    QSaveFile out(m_file);
    // The folder is created first, so a template whose folder does not exist yet can still be
    // saved. QSaveFile replaces the target only on commit, so a failed write leaves the old file
    // as it was.
    if (!QDir().mkpath(QFileInfo(m_file).absolutePath()) || !out.open(QIODevice::WriteOnly)) {
        Prompt::error(this, u"保存报表模板失败：%1（%2）"_s.arg(shown, out.errorString()));
        return false;
    }
    out.write(m_source->toPlainText().toUtf8());
    if (!out.commit()) {
        Prompt::error(this, u"保存报表模板失败：%1（%2）"_s.arg(shown, out.errorString()));
        return false;
    }
    // After a successful commit the file exists and matches the text, so both flags drop and the
    // status line is redrawn.
    m_newFile = false;
    m_source->document()->setModified(false);
    showStatus();
    return true;
}

void TemplateDesigner::reject()
{
    // With unsaved changes the user is asked, with Yes as the default. No closes without saving.
    // Yes closes only if save returns true, so a failed or declined save keeps the dialog open.
    if (isModified() && Prompt::ask(this, u"报表模板已修改，是否保存？"_s, Prompt::Answer::Yes) &&
        !save())
        return;
    BaseForm::reject();
}

} // namespace smpos

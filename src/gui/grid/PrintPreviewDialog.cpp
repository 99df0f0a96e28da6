/*
 * Wraps Qt's print preview around a PreviewSource, which alone paints the pages, lists each page's
 * texts and writes the workbook. The constructor routes every repaint to the source and adds a
 * second toolbar of export and search commands. A search asks the source for the page texts on the
 * preview's current printer and turns the preview widget to the page that matches. m_sought
 * carries the text from find to findNext, and findNext asks for a text until one is set.
 */
#include "gui/grid/PrintPreviewDialog.h"

#include "core/base/AppError.h"
#include "core/grid/GridExport.h"
#include "gui/base/Prompt.h"
#include "gui/grid/PreviewSource.h"

#include <QAction>
#include <QDir>
#include <QMainWindow>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

QString shown(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

} // namespace

PrintPreviewDialog::PrintPreviewDialog(QPrinter *printer, const PreviewSource &source,
                                       QWidget *parent)
    : QPrintPreviewDialog(printer, parent), m_source(source),
      m_view(findChild<QPrintPreviewWidget *>())
{
    // Painted afresh for every repaint, so a paper or printer chosen in the
    // preview is painted on as it now stands.
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *target) { Prompt::guard(this, [&] { m_source.paint(*target); }); });

    // The report's own commands on a row of their own under Qt's, so that
    // neither row is cut off on a small screen.
    auto *window = findChild<QMainWindow *>();
    // Parented to the preview's main window, which owns and deletes it.
    auto *toolbar = new QToolBar(u"报表"_s, window);
    toolbar->setObjectName(u"ReportToolBar"_s);
    toolbar->setMovable(false);
    window->addToolBarBreak();
    window->addToolBar(toolbar);
    // Neither export command has a shortcut: the empty key sequence leaves it without one.
    addCommand(toolbar, u"actionExportPdf"_s, u"导出PDF"_s, u"把报表按打印的样子导出为PDF文件"_s,
               {}, [this] { exportPdf(); });
    addCommand(toolbar, u"actionExportExcel"_s, u"导出Excel"_s,
               u"把报表导出为Excel工作簿（.xlsx）"_s, {}, [this] { exportExcel(); });
    toolbar->addSeparator();
    addCommand(toolbar, u"actionFind"_s, u"查找"_s, u"查找报表中的文字（Ctrl+F）"_s,
               QKeySequence(Qt::CTRL | Qt::Key_F), [this] { find(); });
    addCommand(toolbar, u"actionFindNext"_s, u"查找下一个"_s, u"查找下一处（F3）"_s,
               QKeySequence(Qt::Key_F3), [this] { findNext(); });

    // Opens large, as a page wants to be read, and at least as wide as the
    // toolbars where the screen allows.
    const QRect screen = this->screen()->availableGeometry();
    // Example: a 1000-pixel-wide screen gives 900; a toolbar wanting 950 raises it to 950, and one
    // wanting 1200 is cut back to 1000 below.
    int width = screen.width() * 9 / 10;
    for (const QToolBar *bar : window->findChildren<QToolBar *>())
        width = std::max(width, bar->sizeHint().width());
    resize(std::min(width, screen.width()), screen.height() * 9 / 10);
}

void PrintPreviewDialog::addCommand(QToolBar *toolbar, const QString &name, const QString &text,
                                    const QString &tip, const QKeySequence &shortcut,
                                    const std::function<void()> &handler)
{
    auto *action = toolbar->addAction(text);
    action->setObjectName(name);
    action->setToolTip(tip);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, handler);
}

bool PrintPreviewDialog::exportPdf()
{
    const QString chosen =
        Prompt::current().saveFileName(this, u"导出PDF"_s, {}, u"PDF 文件 (*.pdf)"_s, nullptr);
    if (chosen.isEmpty())
        return false;
    // Adds the extension only when it is missing, ignoring case: "report" becomes "report.pdf",
    // while "A.PDF" stays as it is.
    const QString file =
        chosen.endsWith(u".pdf"_s, Qt::CaseInsensitive) ? chosen : chosen + u".pdf"_s;

    // The pages as the preview shows them: its paper, orientation and margins.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(file);
    // Copying the preview printer's layout makes the file's pages break where the preview's pages
    // do.
    pdf.setPageLayout(printer()->pageLayout());
    pdf.setFullPage(printer()->fullPage());
    pdf.setColorMode(printer()->colorMode());
    pdf.setDocName(windowTitle());
    pdf.setCreator(u"smpos"_s);
    try {
        m_source.paint(pdf);
    } catch (const AppError &) {
        Prompt::error(this, u"无法写入文件“%1”！"_s.arg(shown(file)));
        return false;
    }
    Prompt::information(this, u"已导出到“%1”。"_s.arg(shown(file)));
    return true;
}

bool PrintPreviewDialog::exportExcel()
{
    const QString chosen =
        Prompt::current().saveFileName(this, u"导出Excel"_s, {}, u"Excel 文件 (*.xlsx)"_s, nullptr);
    if (chosen.isEmpty())
        return false;
    const QString file = GridExport::fileNameFor(chosen, ExportFormat::Xlsx);
    // The save runs through Prompt::guard, and when that reports failure the success message is
    // skipped.
    if (!Prompt::guard(this, [&] { m_source.saveXlsx(file); }))
        return false;
    Prompt::information(this, u"已导出到“%1”。"_s.arg(shown(file)));
    return true;
}

bool PrintPreviewDialog::find()
{
    const std::optional<QString> text =
        Prompt::current().inputText(this, u"查找"_s, u"查找内容："_s, m_sought);
    // A cancelled or empty answer leaves the earlier text sought in place.
    if (!text || text->isEmpty())
        return false;
    m_sought = *text;
    return showPageWithText(1);
}

bool PrintPreviewDialog::findNext()
{
    if (m_sought.isEmpty())
        return find();
    // The search starts from the page after the one shown: with 5 pages and page 5 shown, from is
    // 6 and the search wraps round to page 1.
    return showPageWithText(m_view->currentPage() + 1);
}

bool PrintPreviewDialog::showPageWithText(int from)
{
    // The texts are asked for afresh each time, on the preview's printer, so paper or orientation
    // changed in page setup gives the page breaks the preview now shows.
    const QList<QStringList> pages = m_source.pageTexts(*printer());
    const auto count = int(pages.size());
    for (int step = 0; step < count; ++step) {
        // from counts from 1 and page from 0, and the modulo wraps past the last page. With no
        // pages, count is 0, the loop never runs and the not-found message shows.
        const int page = (from - 1 + step) % count;
        const QStringList &texts = pages.at(page);
        // A page matches when any single one of its texts holds the sought text, ignoring case.
        if (std::any_of(texts.begin(), texts.end(), [this](const QString &text) {
                return text.contains(m_sought, Qt::CaseInsensitive);
            })) {
            m_view->setCurrentPage(page + 1);
            // The dialog's page number and its arrows follow the preview's
            // own notice of a change.
            emit m_view->previewChanged();
            return true;
        }
    }
    Prompt::information(this, u"没有找到“%1”！"_s.arg(m_sought));
    return false;
}

} // namespace smpos

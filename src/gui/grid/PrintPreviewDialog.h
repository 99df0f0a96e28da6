#pragma once

#include <QPrintPreviewDialog>
#include <QString>

#include <functional>

class QPrintPreviewWidget;
class QToolBar;

namespace smpos {

class PreviewSource;

// The print preview of every report and printed list: Qt's preview (zoom,
// pages, page setup, print) and, for a report sent without paper, "导出PDF"
// and "导出Excel"; "查找" (Ctrl+F) and "查找下一个" (F3) go to the page
// that prints a text. What it shows comes from the source alone.
class PrintPreviewDialog : public QPrintPreviewDialog
{
    Q_OBJECT

public:
    // The printer is the caller's, set up for the report; it and the source
    // must outlive the dialog.
    PrintPreviewDialog(QPrinter *printer, const PreviewSource &source, QWidget *parent = nullptr);

    QPrintPreviewWidget *view() const { return m_view; }

    // The toolbar's commands, asking through the prompt service. False when
    // the user cancelled, the file could not be written or nothing was
    // found (each said so).
    bool exportPdf();
    bool exportExcel();
    bool find();
    // Goes on from the page shown, around to the first; a find without a
    // text yet asks for one.
    bool findNext();

private:
    void addCommand(QToolBar *toolbar, const QString &name, const QString &text, const QString &tip,
                    const QKeySequence &shortcut, const std::function<void()> &handler);
    // Shows the first page from `from` (counted from 1, and on around from
    // the first) that prints the text sought.
    bool showPageWithText(int from);

    const PreviewSource &m_source;
    QPrintPreviewWidget *m_view;
    QString m_sought;
};

} // namespace smpos

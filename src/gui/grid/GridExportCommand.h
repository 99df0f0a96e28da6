#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace smpos {

class DataGrid;

// "导出数据": the save dialog, then the whole grid (every row, the shown
// columns in their order, the texts as shown, the footer) written in the
// chosen format. Excel 97 is the default; .xlsx is offered as well.
class GridExportCommand
{
public:
    // The save dialog's filters, in the order of ExportFormat.
    static QStringList filters();

    // Returns the file written, or an empty text when the user cancelled or
    // the file could not be written (which has been shown). The dialog
    // proposes fileName when one is given.
    static QString run(DataGrid &grid, QWidget *parent = nullptr,
                       const QString &fileName = QString());
};

} // namespace smpos

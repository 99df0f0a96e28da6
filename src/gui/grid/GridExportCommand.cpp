/*
 * Asks for a file name with one filter per export format, turns the chosen filter back into an
 * ExportFormat by its place in filters(), and lets GridExport settle the file name for that
 * format. The grid's snapshot is then written inside Prompt::guard, which shows the failure, so
 * any cancel or failure yields an empty name.
 */
#include "gui/grid/GridExportCommand.h"

#include "core/grid/GridExport.h"
#include "gui/base/Prompt.h"
#include "gui/grid/DataGrid.h"

using namespace Qt::StringLiterals;

namespace smpos {

QStringList GridExportCommand::filters()
{
    return {u".xls (*.xls)"_s, u".txt (*.txt)"_s, u".htm (*.htm)"_s, u".xlsx (*.xlsx)"_s};
}

QString GridExportCommand::run(DataGrid &grid, QWidget *parent, const QString &fileName)
{
    if (!parent)
        parent = &grid;
    const QStringList choices = filters();
    // The first filter is preselected, which makes it the default format.
    QString selected = choices.first();
    const QString chosen = Prompt::current().saveFileName(parent, u"导出数据"_s, fileName,
                                                          choices.join(u";;"_s), &selected);
    if (chosen.isEmpty())
        return {};
    // A filter not found in the list (-1) falls back to format 0.
    const auto format = ExportFormat(std::max<qsizetype>(0, choices.indexOf(selected)));
    const QString written = GridExport::fileNameFor(chosen, format);
    if (!Prompt::guard(parent, [&] { GridExport::write(grid.snapshot(), written, format); }))
        return {};
    return written;
}

} // namespace smpos

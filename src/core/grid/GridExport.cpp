#include "grid/GridExport.h"

#include "base/AppError.h"
#include "grid/XlsWriter.h"
#include "grid/XlsxWriter.h"

#include <QDir>
#include <QSaveFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

QString joined(const QList<GridSnapshot::Cell> &cells)
{
    QStringList texts;
    texts.reserve(cells.size());
    for (const GridSnapshot::Cell &c : cells)
        texts.append(c.text);
    return texts.join(u'\t');
}

bool isNumber(const GridSnapshot::Cell &cell)
{
    return cell.kind == DisplayFormat::Kind::Integer || cell.kind == DisplayFormat::Kind::Number;
}

QString th(const QString &text, const QString &span = {})
{
    return u"<th bgcolor=\"#E0E0E0\"%1>%2</th>"_s.arg(span, text.toHtmlEscaped());
}

} // namespace

QString GridExport::extension(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Xls:
        return u"xls"_s;
    case ExportFormat::Text:
        return u"txt"_s;
    case ExportFormat::Html:
        return u"htm"_s;
    case ExportFormat::Xlsx:
        return u"xlsx"_s;
    }
    return {};
}

QString GridExport::fileNameFor(const QString &chosen, ExportFormat format)
{
    const QString ext = extension(format);
    if (chosen.right(ext.size()).compare(ext, Qt::CaseInsensitive) == 0)
        return chosen;
    return chosen + u'.' + ext;
}

QByteArray GridExport::text(const GridSnapshot &grid)
{
    QStringList lines;
    QStringList titles;
    for (const GridSnapshot::Column &c : grid.columns)
        titles.append(c.title);
    lines.append(titles.join(u'\t'));
    for (const QList<GridSnapshot::Cell> &row : grid.rows)
        lines.append(joined(row));
    if (grid.hasFooter())
        lines.append(joined(grid.footer));
    return lines.join(u"\r\n"_s).toUtf8();
}

QString GridExport::html(const GridSnapshot &grid)
{
    QString h;
    h += u"<!DOCTYPE html>\n<html>\n<head>\n"
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/>\n"
         "</head>\n<body>\n"
         "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
         "style=\"border-collapse:collapse\">\n<thead>\n"_s;

    const int n = grid.columnCount();
    if (grid.hasBands()) {
        // First row: each band once over its run of neighbouring columns, and
        // the plain titles spanning both rows; second row: the captions under
        // the bands.
        QString top = u"<tr>"_s;
        QString bottom = u"<tr>"_s;
        for (int c = 0; c < n;) {
            const QString band = grid.band(c);
            if (band.isEmpty()) {
                top += th(grid.caption(c), u" rowspan=\"2\""_s);
                ++c;
                continue;
            }
            int end = c;
            while (end < n && grid.band(end) == band)
                ++end;
            top += th(band, u" colspan=\"%1\""_s.arg(end - c));
            for (; c < end; ++c)
                bottom += th(grid.caption(c));
        }
        h += top + u"</tr>\n"_s + bottom + u"</tr>\n"_s;
    } else {
        h += u"<tr>"_s;
        for (int c = 0; c < n; ++c)
            h += th(grid.columns.at(c).title);
        h += u"</tr>\n"_s;
    }
    h += u"</thead>\n<tbody>\n"_s;

    for (const QList<GridSnapshot::Cell> &row : grid.rows) {
        h += u"<tr>"_s;
        for (const GridSnapshot::Cell &cell : row) {
            h += isNumber(cell) ? u"<td align=\"right\">"_s : u"<td>"_s;
            h += cell.text.toHtmlEscaped() + u"</td>"_s;
        }
        h += u"</tr>\n"_s;
    }
    h += u"</tbody>\n"_s;

    if (grid.hasFooter()) {
        h += u"<tfoot>\n<tr>"_s;
        for (const GridSnapshot::Cell &cell : grid.footer) {
            h += isNumber(cell) ? u"<td bgcolor=\"#FFFF00\" align=\"right\">"_s
                                : u"<td bgcolor=\"#FFFF00\">"_s;
            if (!cell.text.isEmpty())
                h += u"<b>"_s + cell.text.toHtmlEscaped() + u"</b>"_s;
            h += u"</td>"_s;
        }
        h += u"</tr>\n</tfoot>\n"_s;
    }
    h += u"</table>\n</body>\n</html>\n"_s;
    return h;
}

void GridExport::write(const GridSnapshot &grid, const QString &fileName, ExportFormat format)
{
    if (format == ExportFormat::Xlsx) {
        XlsxWriter::write(grid, fileName);
        return;
    }
    QByteArray bytes;
    switch (format) {
    case ExportFormat::Xls:
        bytes = XlsWriter::workbook(grid);
        break;
    case ExportFormat::Text:
        bytes = text(grid);
        break;
    case ExportFormat::Html:
        bytes = html(grid).toUtf8();
        break;
    case ExportFormat::Xlsx:
        break;
    }

    // Written beside the target and renamed over it, so a failed export leaves
    // no half-written file; where no file can be made beside it (a writable
    // file in a locked folder), it is written in place.
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true);
    auto fail = [&] {
        throw AppError(
            u"无法写入文件“%1”：%2"_s.arg(QDir::toNativeSeparators(fileName), file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        fail();
    if (file.write(bytes) != bytes.size())
        fail();
    if (!file.commit())
        fail();
}

} // namespace smpos

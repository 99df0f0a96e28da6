#include "core/grid/GridExport.h"

#include "core/base/AppError.h"
#include "core/grid/CellText.h"
#include "core/grid/XlsWriter.h"
#include "core/grid/XlsxWriter.h"

#include <QDir>
#include <QSaveFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

bool isNumber(const GridSnapshot::Cell &cell)
{
    return cell.kind == DisplayFormat::Kind::Integer || cell.kind == DisplayFormat::Kind::Number;
}

// One field of the text file. A text a spreadsheet would take for a formula
// gets a leading apostrophe; a field holding a tab, a line break or a quote
// is quoted, inner quotes doubled, so it stays one cell.
QString textField(const QString &text, bool isText)
{
    QString field = isText && CellText::startsLikeFormula(text) ? u'\'' + text : text;
    const bool quote = field.contains(u'\t') || field.contains(u'\n') || field.contains(u'\r') ||
                       field.contains(u'"');
    if (!quote)
        return field;
    field.replace(u'"', u"\"\""_s);
    return u'"' + field + u'"';
}

QString textLine(const QList<GridSnapshot::Cell> &cells)
{
    QStringList fields;
    fields.reserve(cells.size());
    for (const GridSnapshot::Cell &c : cells)
        fields.append(textField(c.text, !isNumber(c)));
    return fields.join(u'\t');
}

// Escaped, line breaks as breaks inside the cell (Excel starts a new row at
// a plain <br>).
QString htmlText(const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    return escaped.replace(u"\n"_s, u"<br style=\"mso-data-placement:same-cell\"/>"_s);
}

QString th(const QString &text, const QString &span = {})
{
    return u"<th bgcolor=\"#E0E0E0\"%1>%2</th>"_s.arg(span, htmlText(text));
}

// A data or footer cell. Texts are marked as text, for Excel and WPS
// (mso-number-format) and for LibreOffice (sdnum), so that "000123" keeps
// its zeros and "=1+1" is not evaluated.
QString td(const GridSnapshot::Cell &cell, bool footer)
{
    QString attributes = footer ? u" bgcolor=\"#FFFF00\""_s : QString();
    if (isNumber(cell))
        attributes += u" align=\"right\""_s;
    else if (!cell.text.isEmpty())
        attributes += u" style='mso-number-format:\"\\@\"' sdnum=\"2052;0;@\""_s;
    QString text = htmlText(cell.text);
    if (footer && !text.isEmpty())
        text = u"<b>"_s + text + u"</b>"_s;
    return u"<td"_s + attributes + u'>' + text + u"</td>"_s;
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
        titles.append(textField(c.title, true));
    lines.append(titles.join(u'\t'));
    for (const QList<GridSnapshot::Cell> &row : grid.rows)
        lines.append(textLine(row));
    if (grid.hasFooter())
        lines.append(textLine(grid.footer));
    return "\xEF\xBB\xBF" + lines.join(u"\r\n"_s).toUtf8();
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
        for (const GridSnapshot::Cell &cell : row)
            h += td(cell, false);
        h += u"</tr>\n"_s;
    }
    // The footer is the body's last row: readers such as LibreOffice drop
    // a <tfoot>.
    if (grid.hasFooter()) {
        h += u"<tr>"_s;
        for (const GridSnapshot::Cell &cell : grid.footer)
            h += td(cell, true);
        h += u"</tr>\n"_s;
    }
    h += u"</tbody>\n</table>\n</body>\n</html>\n"_s;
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

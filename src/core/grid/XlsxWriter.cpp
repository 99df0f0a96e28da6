/*
 * Writes a grid snapshot to an .xlsx file through libxlsxwriter. Workbook owns the library handle,
 * hands out one cached format per number format and footer flag, and turns every library error
 * into an AppError naming the file. write sets column widths first, then writes the bold title
 * row, the data rows and the footer in ascending row order, as the constant-memory mode needs
 * since it streams each finished row out. It ends with close(); an exception before that leaves
 * the destructor to free the unfinished book.
 */
#include "core/grid/XlsxWriter.h"

#include "core/base/AppError.h"
#include "core/grid/CellText.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <xlsxwriter.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

class Workbook
{
public:
    Workbook(const QString &fileName) : m_fileName(fileName)
    {
        const QByteArray tmp = QFile::encodeName(QDir::tempPath());
        // Zero-initialised, so every option not set below keeps the library default.
        lxw_workbook_options options{};
        // Rows go straight to a temporary file instead of piling up in memory.
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char *>(tmp.constData());
        m_book = workbook_new_opt(QFile::encodeName(fileName).constData(), &options);
        if (!m_book)
            fail(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED));
        m_sheet = workbook_add_worksheet(m_book, nullptr);
        m_header = workbook_add_format(m_book);
        format_set_bold(m_header);
    }

    ~Workbook()
    {
        // Only reached without close() after a failure: free without writing
        // a half-made file.
        if (m_book)
            lxw_workbook_free(m_book);
    }

    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    lxw_worksheet *sheet() const { return m_sheet; }
    lxw_format *header() const { return m_header; }

    // One format per Excel number format, plain or as a footer cell.
    lxw_format *format(const QString &numberFormat, bool footer)
    {
        // A plain cell without a number format gets a null format, the library default, rather
        // than a format of its own.
        if (numberFormat.isEmpty() && !footer)
            return nullptr;
        // The prefix keeps plain and footer formats apart: "0.00" becomes key "c:0.00" in a body
        // cell and "f:0.00" in the footer, two formats; each key adds a format to the workbook
        // only the first time it is asked for.
        const QString key = (footer ? u"f:"_s : u"c:"_s) + numberFormat;
        if (lxw_format *f = m_formats.value(key))
            return f;
        lxw_format *f = workbook_add_format(m_book);
        if (!numberFormat.isEmpty())
            format_set_num_format(f, numberFormat.toUtf8().constData());
        if (footer) {
            format_set_bold(f);
            format_set_bg_color(f, LXW_COLOR_YELLOW);
            format_set_pattern(f, LXW_PATTERN_SOLID);
        }
        m_formats.insert(key, f);
        return f;
    }

    void check(lxw_error error)
    {
        if (error != LXW_NO_ERROR)
            fail(lxw_strerror(error));
    }

    void close()
    {
        // m_book is cleared before the close call, so if check throws, the destructor does not
        // free the book already handed to workbook_close.
        lxw_workbook *book = std::exchange(m_book, nullptr);
        check(workbook_close(book));
    }

    [[noreturn]] void fail(const char *reason)
    {
        throw AppError(u"无法写入文件“%1”：%2"_s.arg(QDir::toNativeSeparators(m_fileName),
                                                     QString::fromUtf8(reason)));
    }

private:
    QString m_fileName;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_header = nullptr;
    QHash<QString, lxw_format *> m_formats;
};

// Numbers go in as numbers with their Excel format; texts pass through CellText::cut first, and
// the footer flag picks the bold yellow format for every cell of the footer row.
void writeCell(Workbook &book, int row, int column, const GridSnapshot::Cell &cell, bool footer)
{
    using Kind = DisplayFormat::Kind;
    const auto r = static_cast<lxw_row_t>(row);
    const auto c = static_cast<lxw_col_t>(column);
    switch (cell.kind) {
    case Kind::Integer:
    case Kind::Number:
        book.check(worksheet_write_number(
            book.sheet(), r, c, cell.number,
            book.format(DisplayFormat::excelFormat(cell.format, cell.number, cell.kind), footer)));
        break;
    case Kind::Text:
    case Kind::Empty:
        if (cell.text.isEmpty()) {
            // A blank without a format writes nothing; a footer blank keeps
            // the row's colour.
            if (footer)
                book.check(worksheet_write_blank(book.sheet(), r, c, book.format({}, true)));
        } else {
            book.check(worksheet_write_string(book.sheet(), r, c,
                                              CellText::cut(cell.text).toUtf8().constData(),
                                              book.format({}, footer)));
        }
        break;
    }
}

} // namespace

void XlsxWriter::write(const GridSnapshot &grid, const QString &fileName)
{
    Workbook book(fileName);
    for (int c = 0; c < grid.columnCount(); ++c) {
        const int width = grid.columns.at(c).width;
        // A width of 0 or less leaves Excel's default; a column of 140 pixels becomes 20
        // characters.
        if (width > 0) {
            // Excel measures widths in characters of about 7 pixels.
            book.check(worksheet_set_column(book.sheet(), lxw_col_t(c), lxw_col_t(c), width / 7.0,
                                            nullptr));
        }
    }
    for (int c = 0; c < grid.columnCount(); ++c) {
        const QString &title = grid.columns.at(c).title;
        // An empty title leaves its header cell unwritten.
        if (!title.isEmpty())
            book.check(worksheet_write_string(book.sheet(), 0, lxw_col_t(c),
                                              CellText::cut(title).toUtf8().constData(),
                                              book.header()));
    }
    // A table without titles (a report's printed lines) begins in the first
    // row.
    int row = grid.columns.isEmpty() ? -1 : 0;
    // Each row is written once and in order: with titles the data starts at row 1 under them,
    // without columns at row 0.
    for (const QList<GridSnapshot::Cell> &cells : grid.rows) {
        ++row;
        for (int c = 0; c < cells.size(); ++c)
            writeCell(book, row, c, cells.at(c), false);
    }
    if (grid.hasFooter()) {
        ++row;
        for (int c = 0; c < grid.footer.size(); ++c)
            writeCell(book, row, c, grid.footer.at(c), true);
    }
    // Only close() writes the file; an error it reports becomes an AppError through check.
    book.close();
}

} // namespace smpos

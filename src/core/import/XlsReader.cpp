#include "core/import/XlsReader.h"

#include "core/base/AppError.h"
#include "core/import/WorkbookReader.h"

#include <QDir>
#include <QFile>

#include <freexl.h>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Closes the workbook whichever way reading ends; freexl wants a close even
// after a failed open.
class FreexlHandle
{
public:
    ~FreexlHandle() { freexl_close(m_handle); }
    const void **address() { return &m_handle; }
    const void *get() const { return m_handle; }

private:
    const void *m_handle = nullptr;
};

QString detail(int code)
{
    switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY:
        return u"内存不足"_s;
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET:
        return u"文字编码无法识别"_s;
    case FREEXL_CRAFTED_FILE:
        return u"文件结构异常"_s;
    default:
        return u"错误代码 %1"_s.arg(code);
    }
}
} // namespace

Sheet XlsReader::readSheet(const QString &path, const QString &sheetName)
{
    FreexlHandle handle;
    int rc = freexl_open(QFile::encodeName(path).constData(), handle.address());
    if (rc == FREEXL_FILE_NOT_FOUND)
        throw AppError(u"无法读取文件：%1"_s.arg(QDir::toNativeSeparators(path)));
    if (rc != FREEXL_OK)
        throw AppError(WorkbookReader::damaged(path, detail(rc)));

    unsigned int info = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
        throw AppError(u"工作簿设有密码，无法读取：%1"_s.arg(QDir::toNativeSeparators(path)));

    unsigned int sheetCount = 0;
    rc = freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount);
    if (rc != FREEXL_OK)
        throw AppError(WorkbookReader::damaged(path, detail(rc)));

    Sheet sheet;
    int found = -1;
    for (unsigned int i = 0; i < sheetCount && found < 0; ++i) {
        const char *name = nullptr;
        rc = freexl_get_worksheet_name(handle.get(), static_cast<unsigned short>(i), &name);
        if (rc != FREEXL_OK)
            throw AppError(WorkbookReader::damaged(path, detail(rc)));
        const QString text = QString::fromUtf8(name);
        if (text.compare(sheetName, Qt::CaseInsensitive) == 0) {
            found = static_cast<int>(i);
            sheet.name = text;
        }
    }
    if (found < 0)
        throw AppError(WorkbookReader::missingSheet(sheetName));

    rc = freexl_select_active_worksheet(handle.get(), static_cast<unsigned short>(found));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (rc == FREEXL_OK)
        rc = freexl_worksheet_dimensions(handle.get(), &rows, &columns);
    if (rc != FREEXL_OK)
        throw AppError(WorkbookReader::damaged(path, detail(rc)));

    sheet.rows.reserve(rows);
    for (unsigned int r = 0; r < rows; ++r) {
        QList<SheetCell> row;
        row.reserve(columns);
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            rc = freexl_get_cell_value(handle.get(), r, c, &value);
            if (rc != FREEXL_OK)
                throw AppError(WorkbookReader::damaged(path, detail(rc)));
            switch (value.type) {
            case FREEXL_CELL_INT:
                row << SheetCell::fromNumber(value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                row << SheetCell::fromNumber(value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                row << SheetCell::fromText(QString::fromUtf8(value.value.text_value));
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                row << SheetCell::fromDate(QString::fromUtf8(value.value.text_value));
                break;
            default:
                row << SheetCell();
                break;
            }
        }
        while (!row.isEmpty() && row.last().kind == SheetCell::Kind::Empty)
            row.removeLast();
        sheet.rows << std::move(row);
    }
    return sheet;
}

} // namespace smpos

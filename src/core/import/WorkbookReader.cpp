#include "core/import/WorkbookReader.h"

#include "core/base/AppError.h"
#include "core/import/XlsReader.h"
#include "core/import/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// A compound file (the 97–2003 workbook's container) and a zip archive.
const QByteArray CompoundFileSignature = QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
const QByteArray ZipSignature = QByteArrayLiteral("PK\x03\x04");
} // namespace

WorkbookReader::Format WorkbookReader::format(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists())
        throw AppError(u"找不到文件：%1"_s.arg(shown));
    if (info.isDir())
        throw AppError(u"不是 Excel 工作簿（.xls 或 .xlsx）：%1"_s.arg(shown));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(u"无法读取文件：%1（%2）"_s.arg(shown, file.errorString()));
    const QByteArray head = file.read(CompoundFileSignature.size());
    if (head.startsWith(CompoundFileSignature))
        return Format::Xls;
    if (head.startsWith(ZipSignature))
        return Format::Xlsx;
    throw AppError(u"不是 Excel 工作簿（.xls 或 .xlsx）：%1"_s.arg(shown));
}

Sheet WorkbookReader::readSheet(const QString &path, const QString &sheetName)
{
    Sheet sheet = format(path) == Format::Xls ? XlsReader::readSheet(path, sheetName)
                                              : XlsxReader::readSheet(path, sheetName);
    sheet.trimTrailingBlankRows();
    return sheet;
}

QString WorkbookReader::damaged(const QString &path, const QString &detail)
{
    return u"工作簿已损坏，无法读取：%1（%2）"_s.arg(QDir::toNativeSeparators(path), detail);
}

QString WorkbookReader::missingSheet(const QString &sheetName)
{
    return u"工作簿中没有名为 %1 的工作表"_s.arg(sheetName);
}

} // namespace smpos

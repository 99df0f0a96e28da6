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
    // Folders, devices, pipes and sockets hold no workbook; a pipe would not
    // even open before someone writes into it.
    if (!info.isFile())
        throw AppError(u"不是 Excel 工作簿（.xls 或 .xlsx）：%1"_s.arg(shown));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(unreadable(path, file));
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

QString WorkbookReader::tooLarge(const QString &path, const QString &detail)
{
    return u"工作簿过大，无法导入：%1（%2）"_s.arg(QDir::toNativeSeparators(path), detail);
}

QString WorkbookReader::partTooLarge(const QString &part)
{
    return u"%1 解压后超过 %2 MB"_s.arg(part).arg(MaxPartBytes / (1024 * 1024));
}

QString WorkbookReader::tooManyCells(const QString &sheetName)
{
    return u"工作表 %1 的单元格超过 %2 个（含各行最后一个单元格之前的空单元格）"_s.arg(sheetName)
        .arg(MaxCells);
}

// Qt's own error texts are English; what the user can do something about
// is said here.
QString WorkbookReader::unreadable(const QString &path, const QFileDevice &file)
{
    QString why = u"读取出错"_s;
    if (file.error() == QFileDevice::PermissionsError || !QFileInfo(path).isReadable())
        why = u"没有读取权限"_s;
    else if (file.error() == QFileDevice::ResourceError)
        why = u"系统资源不足"_s;
    return u"无法读取文件：%1（%2）"_s.arg(QDir::toNativeSeparators(path), why);
}

QString WorkbookReader::missingSheet(const QString &sheetName)
{
    return u"工作簿中没有名为 %1 的工作表"_s.arg(sheetName);
}

} // namespace smpos

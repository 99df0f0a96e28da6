#include "core/import/ZipArchive.h"

#include "core/base/AppError.h"
#include "core/import/WorkbookReader.h"

#include <QFile>

#include <unzip.h>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// minizip's "compare without regard to case".
constexpr int CaseInsensitive = 2;
} // namespace

ZipArchive::ZipArchive(const QString &path) : m_path(path)
{
    m_zip = unzOpen64(QFile::encodeName(path).constData());
    if (!m_zip)
        throw AppError(WorkbookReader::damaged(path, u"压缩包无法打开"_s));
}

ZipArchive::~ZipArchive()
{
    unzClose(static_cast<unzFile>(m_zip));
}

bool ZipArchive::contains(const QString &name)
{
    return unzLocateFile(static_cast<unzFile>(m_zip), name.toUtf8().constData(), CaseInsensitive) ==
           UNZ_OK;
}

QByteArray ZipArchive::read(const QString &name, qint64 maxSize)
{
    const auto zip = static_cast<unzFile>(m_zip);
    if (!contains(name))
        throw AppError(WorkbookReader::damaged(m_path, u"缺少 %1"_s.arg(name)));
    const auto fail = [&](const QString &why) {
        return AppError(WorkbookReader::damaged(m_path, u"%1：%2"_s.arg(name, why)));
    };

    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        throw fail(u"目录项无法读取"_s);
    if (static_cast<qint64>(info.uncompressed_size) > maxSize)
        throw fail(u"内容过大"_s);
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        throw fail(u"无法解压"_s);

    QByteArray data;
    data.reserve(static_cast<qsizetype>(info.uncompressed_size));
    char buffer[64 * 1024];
    int n = 0;
    // The size in the directory may lie; the limit holds for what comes out.
    while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
        if (data.size() + n > maxSize) {
            unzCloseCurrentFile(zip);
            throw fail(u"内容过大"_s);
        }
        data.append(buffer, n);
    }
    const int closed = unzCloseCurrentFile(zip);
    if (n < 0)
        throw fail(u"解压失败"_s);
    if (closed == UNZ_CRCERROR)
        throw fail(u"校验和不符"_s);
    return data;
}

} // namespace smpos

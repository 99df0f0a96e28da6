/*
 * Gives read access to the entries of a zip archive through minizip, each entry streamed as a
 * QIODevice (Part) that inflates in chunks of at most 1 MiB. The archive has one current entry,
 * which contains() and open() move and a Part then reads, so parts are inflated one after another.
 * A Part enforces its size limit on what actually inflates, not on what the directory claims. Read
 * failures are kept as message text in the Part and returned as -1, for the caller to raise as
 * AppError.
 */
#include "core/import/ZipArchive.h"

#include "core/base/AppError.h"

#include <QFile>

#include <unzip.h>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// minizip's "compare without regard to case".
constexpr int CaseInsensitive = 2;
// What one call inflates at most.
constexpr qint64 Chunk = 1 << 20;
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

std::unique_ptr<ZipArchive::Part> ZipArchive::open(const QString &name, qint64 maxSize)
{
    const auto zip = static_cast<unzFile>(m_zip);
    // Locating the entry also makes it current, which the info and open calls below rely on.
    if (!contains(name))
        throw AppError(WorkbookReader::damaged(m_path, u"缺少 %1"_s.arg(name)));
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        throw AppError(WorkbookReader::damaged(m_path, u"%1：目录项无法读取"_s.arg(name)));
    // The size the directory gives may lie; the part checks what comes out.
    if (info.uncompressed_size > quint64(maxSize))
        throw AppError(WorkbookReader::tooLarge(m_path, WorkbookReader::partTooLarge(name)));
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        throw AppError(WorkbookReader::damaged(m_path, u"%1：无法解压"_s.arg(name)));
    return std::unique_ptr<Part>(new Part(m_zip, m_path, name, maxSize));
}

ZipArchive::Part::Part(void *zip, const QString &path, const QString &name, qint64 limit)
    : m_zip(zip), m_path(path), m_name(name), m_limit(limit)
{
    // Unbuffered, so every read reaches readData and each byte is counted against the limit as it
    // inflates.
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

ZipArchive::Part::~Part()
{
    // A part dropped before its end is still closed in minizip.
    if (m_inflating)
        unzCloseCurrentFile(static_cast<unzFile>(m_zip));
}

void ZipArchive::Part::finish()
{
    m_inflating = false;
    unzCloseCurrentFile(static_cast<unzFile>(m_zip));
}

qint64 ZipArchive::Part::fail(const QString &text)
{
    if (m_inflating)
        finish();
    m_failure = text;
    return -1;
}

qint64 ZipArchive::Part::readData(char *data, qint64 maxSize)
{
    if (!m_failure.isEmpty())
        return -1;
    // After the end of the entry, or after finish(), reads give 0, the end of the device.
    if (!m_inflating || maxSize <= 0)
        return 0;
    // One byte past the limit is enough to tell a part that is too large;
    // nothing beyond it is inflated.
    const qint64 want = std::min({maxSize, m_limit + 1 - m_read, Chunk});
    const auto zip = static_cast<unzFile>(m_zip);
    const int n = unzReadCurrentFile(zip, data, static_cast<unsigned>(want));
    if (n < 0)
        return fail(WorkbookReader::damaged(m_path, u"%1：解压失败"_s.arg(m_name)));
    m_read += n;
    if (m_read > m_limit)
        return fail(WorkbookReader::tooLarge(m_path, WorkbookReader::partTooLarge(m_name)));
    // 0 is the end of the entry; closing it is where minizip checks the CRC.
    if (n == 0) {
        m_inflating = false;
        if (unzCloseCurrentFile(zip) == UNZ_CRCERROR)
            return fail(WorkbookReader::damaged(m_path, u"%1：校验和不符"_s.arg(m_name)));
    }
    return n;
}

} // namespace smpos

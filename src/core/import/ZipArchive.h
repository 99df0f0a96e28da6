#pragma once

#include <QByteArray>
#include <QString>

namespace smpos {

// Read access to the parts of a zip archive (the container of an .xlsx
// workbook) through minizip. A part is read whole into memory, up to a
// limit, so that a damaged or hostile archive cannot claim unbounded memory.
class ZipArchive
{
public:
    // Raises AppError when the file is no readable zip archive.
    explicit ZipArchive(const QString &path);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // Part names are compared without regard to case, as the package format
    // says.
    bool contains(const QString &name);
    // The part's bytes; AppError when it is missing, damaged or too large.
    QByteArray read(const QString &name, qint64 maxSize = DefaultMaxPartSize);

    static constexpr qint64 DefaultMaxPartSize = 512LL * 1024 * 1024;

private:
    QString m_path;
    void *m_zip = nullptr;
};

} // namespace smpos

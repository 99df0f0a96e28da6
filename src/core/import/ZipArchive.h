#pragma once

#include "core/import/WorkbookReader.h"

#include <QIODevice>
#include <QString>

#include <memory>

namespace smpos {

// Read access to the parts of a zip archive (the container of an .xlsx
// workbook) through minizip. A part is inflated as it is read and never
// beyond its limit, so that a damaged or hostile archive cannot claim
// unbounded memory or time.
class ZipArchive
{
public:
    // One part being read: a sequential device that inflates as it is read.
    // It fails, and reads nothing more, when the part would give more bytes
    // than its limit, is damaged, or fails its checksum at the end; failure()
    // then holds the text for the user. One part of an archive is read at a
    // time, and no part outlives its archive.
    class Part : public QIODevice
    {
    public:
        ~Part() override;
        bool isSequential() const override { return true; }
        // Empty while all is well.
        QString failure() const { return m_failure; }

    protected:
        qint64 readData(char *data, qint64 maxSize) override;
        qint64 writeData(const char *, qint64) override { return -1; }

    private:
        friend class ZipArchive;
        Part(void *zip, const QString &path, const QString &name, qint64 limit);
        void finish();
        qint64 fail(const QString &text);

        void *m_zip;
        QString m_path;
        QString m_name;
        qint64 m_limit;
        qint64 m_read = 0;
        bool m_inflating = true;
        QString m_failure;
    };

    // Raises AppError when the file is no readable zip archive.
    explicit ZipArchive(const QString &path);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // Part names are compared without regard to case, as the package format
    // says.
    bool contains(const QString &name);
    // The part, ready to read; AppError when it is missing, cannot be
    // opened or says it is larger than maxSize.
    std::unique_ptr<Part> open(const QString &name, qint64 maxSize = WorkbookReader::MaxPartBytes);

private:
    QString m_path;
    void *m_zip = nullptr;
};

} // namespace smpos

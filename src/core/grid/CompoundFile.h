#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace smpos {

// A compound file, the container of Excel 97 workbooks: written with one
// stream under the root storage, read for one stream of the root storage.
class CompoundFile
{
public:
    // The whole file: header, the stream's sectors, the directory, the sector
    // allocation table and, for streams beyond about 7 MB, its extension.
    static QByteArray withStream(const QString &name, const QByteArray &stream);

    // The stream of the root storage with that name (compared without regard
    // to case), or nothing when the root has none. Both sector sizes are
    // read, and streams in the mini stream. Every sector number, chain and
    // size is checked against the file: a damaged file raises AppError with
    // what is wrong, in words for the user, and is never read past its end.
    static std::optional<QByteArray> stream(QByteArrayView file, QStringView name);
};

} // namespace smpos

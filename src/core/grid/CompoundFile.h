#pragma once

#include <QByteArray>
#include <QString>

namespace smpos {

// A compound file (the container of Excel 97 workbooks) holding one stream
// under the root storage. Enough for writing; it reads nothing.
class CompoundFile
{
public:
    // The whole file: header, the stream's sectors, the directory, the sector
    // allocation table and, for streams beyond about 7 MB, its extension.
    static QByteArray withStream(const QString &name, const QByteArray &stream);
};

} // namespace smpos

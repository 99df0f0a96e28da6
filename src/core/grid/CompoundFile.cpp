#include "core/grid/CompoundFile.h"

#include <QList>
#include <QtEndian>

#include <algorithm>

namespace smpos {

namespace {

constexpr int SectorSize = 512;
constexpr quint32 EntriesPerSector = SectorSize / 4;
constexpr quint32 HeaderFatEntries = 109;
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSector = 0xFFFFFFFD;
constexpr quint32 DifatSector = 0xFFFFFFFC;
constexpr quint32 NoStream = 0xFFFFFFFF;
// Streams below this size belong in the mini stream, which we do not write.
constexpr int MiniStreamCutoff = 4096;

void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

quint32 ceilDiv(quint32 a, quint32 b)
{
    return (a + b - 1) / b;
}

QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 start,
                          quint32 size)
{
    QByteArray e;
    QByteArray utf16(64, '\0');
    const QString n = name.left(31);
    for (qsizetype i = 0; i < n.size(); ++i)
        qToLittleEndian(n.at(i).unicode(), utf16.data() + 2 * i);
    e += utf16;
    put16(e, n.isEmpty() ? 0 : quint16((n.size() + 1) * 2));
    e.append(char(type));
    e.append(char(type == 0 ? 0 : 1)); // black: a tree of one node is trivially balanced
    put32(e, NoStream);                // left sibling
    put32(e, NoStream);                // right sibling
    put32(e, child);
    e.append(QByteArray(16, '\0')); // class id
    put32(e, 0);                    // state bits
    e.append(QByteArray(16, '\0')); // creation and modification times
    put32(e, start);
    put32(e, size);
    put32(e, 0); // high half of the size
    return e;
}

} // namespace

QByteArray CompoundFile::withStream(const QString &name, const QByteArray &stream)
{
    QByteArray data = stream;
    if (data.size() < MiniStreamCutoff)
        data.append(QByteArray(MiniStreamCutoff - data.size(), '\0'));
    const auto streamSize = static_cast<quint32>(data.size());
    const quint32 streamSectors = ceilDiv(streamSize, SectorSize);
    data.append(QByteArray(qsizetype(streamSectors) * SectorSize - data.size(), '\0'));

    // The allocation table must also cover its own sectors and those of its
    // extension, so their counts are found by iterating to a fixed point.
    quint32 fatSectors = 0;
    quint32 difatSectors = 0;
    for (;;) {
        const quint32 total = streamSectors + 1 + fatSectors + difatSectors;
        const quint32 fat = ceilDiv(total, EntriesPerSector);
        const quint32 difat =
            fat > HeaderFatEntries ? ceilDiv(fat - HeaderFatEntries, EntriesPerSector - 1) : 0;
        if (fat == fatSectors && difat == difatSectors)
            break;
        fatSectors = fat;
        difatSectors = difat;
    }
    const quint32 directorySector = streamSectors;
    const quint32 firstFat = directorySector + 1;
    const quint32 firstDifat = firstFat + fatSectors;

    QList<quint32> fat(qsizetype(fatSectors) * EntriesPerSector, FreeSector);
    for (quint32 i = 0; i < streamSectors; ++i)
        fat[i] = i + 1 == streamSectors ? EndOfChain : i + 1;
    fat[directorySector] = EndOfChain;
    for (quint32 i = 0; i < fatSectors; ++i)
        fat[firstFat + i] = FatSector;
    for (quint32 i = 0; i < difatSectors; ++i)
        fat[firstDifat + i] = DifatSector;

    QByteArray out;
    out.reserve(qsizetype(firstDifat + difatSectors + 1) * SectorSize);
    out.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.append(QByteArray(16, '\0'));
    put16(out, 0x003E); // minor version
    put16(out, 0x0003); // major version: 512-byte sectors
    put16(out, 0xFFFE); // little-endian
    put16(out, 9);      // sector size 2^9
    put16(out, 6);      // mini sector size 2^6
    out.append(QByteArray(6, '\0'));
    put32(out, 0); // directory sectors: always 0 in version 3
    put32(out, fatSectors);
    put32(out, directorySector);
    put32(out, 0); // transaction signature
    put32(out, MiniStreamCutoff);
    put32(out, EndOfChain); // no mini allocation table
    put32(out, 0);
    put32(out, difatSectors ? firstDifat : EndOfChain);
    put32(out, difatSectors);
    for (quint32 i = 0; i < HeaderFatEntries; ++i)
        put32(out, i < fatSectors ? firstFat + i : FreeSector);

    out += data;

    QByteArray directory;
    directory += directoryEntry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    directory += directoryEntry(name, 2, NoStream, 0, streamSize);
    directory += directoryEntry(QString(), 0, NoStream, 0, 0);
    directory += directoryEntry(QString(), 0, NoStream, 0, 0);
    out += directory;

    for (const quint32 entry : std::as_const(fat))
        put32(out, entry);

    for (quint32 d = 0; d < difatSectors; ++d) {
        for (quint32 i = 0; i < EntriesPerSector - 1; ++i) {
            const quint32 k = HeaderFatEntries + d * (EntriesPerSector - 1) + i;
            put32(out, k < fatSectors ? firstFat + k : FreeSector);
        }
        put32(out, d + 1 < difatSectors ? firstDifat + d + 1 : EndOfChain);
    }
    return out;
}

} // namespace smpos

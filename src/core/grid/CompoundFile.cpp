/*
 * Reads one named stream out of a compound file and writes a compound file holding a single
 * stream. Reader first checks the header and gathers the sector allocation table from the header's
 * slots and the extension chain. stream() then walks the root's directory tree, and content()
 * follows the allocation table, or the mini table for small streams, checking every id. withStream
 * writes a version 3 file with 512-byte sectors laid out as stream sectors, one directory sector,
 * the table, then its extension. It pads the stream to the cutoff so that no mini stream is ever
 * needed.
 */
#include "core/grid/CompoundFile.h"

#include "core/base/AppError.h"

#include <QList>
#include <QtEndian>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

constexpr int SectorSize = 512;
// A table sector holds 128 four-byte next-sector entries.
constexpr quint32 EntriesPerSector = SectorSize / 4;
// The header itself lists the first 109 table sectors; any more are listed in extension sectors.
constexpr quint32 HeaderFatEntries = 109;
// These marker values fill table entries in place of a next-sector id.
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSector = 0xFFFFFFFD;
constexpr quint32 DifatSector = 0xFFFFFFFC;
// NoStream marks an absent sibling or child link in a directory entry.
constexpr quint32 NoStream = 0xFFFFFFFF;
// Streams below this size belong in the mini stream, which we do not write.
constexpr int MiniStreamCutoff = 4096;
constexpr int MiniSectorSize = 64;
// Four 128-byte entries fill one 512-byte sector, which is why withStream writes exactly four.
constexpr int DirectoryEntrySize = 128;
// Reader refuses any file that does not begin with these eight bytes, and withStream writes them
// first.
const QByteArray Signature = QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");

// put16 and put32 append values least significant byte first.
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

// Rounds the quotient up: 1000 bytes need ceilDiv(1000, 512) = 2 sectors.
quint32 ceilDiv(quint32 a, quint32 b)
{
    return (a + b - 1) / b;
}

QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 start,
                          quint32 size)
{
    // The fields land at the offsets Reader reads: name length at 64, type at 66, siblings at 68
    // and 72, child at 76, start at 116 and size at 120.
    QByteArray e;
    QByteArray utf16(64, '\0');
    // The name is cut to 31 units so the zero terminator fits in the 64-byte field.
    const QString n = name.left(31);
    for (qsizetype i = 0; i < n.size(); ++i)
        qToLittleEndian(n.at(i).unicode(), utf16.data() + 2 * i);
    e += utf16;
    // The length field counts bytes with the terminator: "Book" gives (4 + 1) * 2 = 10, and an
    // empty name gives 0.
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

// Reads the header, the sector allocation table and the directory, each
// number checked before it is used: a sector inside the file, a chain that
// ends, a size the chain can hold.
class Reader
{
public:
    explicit Reader(QByteArrayView file) : m_file(file)
    {
        // The signature and a full 512 bytes must be present before any header field is read.
        if (file.size() < SectorSize || !file.startsWith(Signature))
            damaged(u"文件头无效"_s);
        // Offset 30 holds the sector shift, 28 the byte-order mark and 32 the mini sector shift,
        // which must be 6.
        const int shift = u16(file, 30);
        if (u16(file, 28) != 0xFFFE || (shift != 9 && shift != 12) || u16(file, 32) != 6)
            damaged(u"文件头无效"_s);
        m_version4 = shift == 12;
        // A shift of 9 gives 512-byte sectors and a shift of 12 gives 4096-byte sectors.
        m_sectorSize = qsizetype(1) << shift;
        if (file.size() < m_sectorSize)
            damaged(u"文件不完整"_s);
        // The header takes the first sector; a last sector may be short.
        m_sectorCount = static_cast<quint32>(qMin<qsizetype>(
            (file.size() - m_sectorSize + m_sectorSize - 1) / m_sectorSize, EndOfChain));
        m_shift = shift;
        // The cutoff, directory start and mini table start come from header offsets 56, 48 and 60.
        m_miniCutoff = u32(file, 56);
        m_firstDirectory = u32(file, 48);
        m_firstMiniFat = u32(file, 60);

        // The table's sector count at offset 44 cannot exceed the sectors present, which also
        // bounds the loops below.
        const quint32 fatSectors = u32(file, 44);
        if (fatSectors > m_sectorCount)
            damaged(u"扇区分配表损坏"_s);
        QList<quint32> where;
        // The header's slots start at offset 76 and hold up to 109 table sector ids.
        for (quint32 i = 0; i < HeaderFatEntries && quint32(where.size()) < fatSectors; ++i)
            where << u32(file, 76 + 4 * qsizetype(i));
        // Each extension sector holds sectorSize / 4 - 1 ids, 127 for 512-byte sectors, and its
        // last slot links to the next extension sector.
        const auto perDifat = static_cast<quint32>(m_sectorSize / 4 - 1);
        quint32 next = u32(file, 68);
        // The step count is capped at the number of sectors, so a looping extension chain ends in
        // an error instead of running on.
        for (quint32 steps = 0; quint32(where.size()) < fatSectors; ++steps) {
            if (steps >= m_sectorCount)
                damaged(u"扇区分配表损坏"_s);
            const QByteArrayView difat = sector(next, m_sectorSize);
            for (quint32 i = 0; i < perDifat && quint32(where.size()) < fatSectors; ++i)
                where << u32(difat, 4 * qsizetype(i));
            next = u32(difat, 4 * qsizetype(perDifat));
        }
        m_fat.reserve(where.size() * (m_sectorSize / 4));
        // The table sectors are concatenated in order, so entry i of m_fat is the sector that
        // follows sector i.
        for (const quint32 id : std::as_const(where))
            appendTable(m_fat, sector(id, m_sectorSize));
    }

    std::optional<QByteArray> stream(QStringView name)
    {
        // The whole directory is read through the table, and entry ids are checked against its
        // size before they are sliced.
        const QByteArray directory = chainBytes(m_firstDirectory);
        const qsizetype entries = directory.size() / DirectoryEntrySize;
        const auto entry = [&](quint32 id) {
            return QByteArrayView(directory).sliced(qsizetype(id) * DirectoryEntrySize,
                                                    DirectoryEntrySize);
        };
        // Entry 0 must be the root, type 5.
        if (entries == 0 || entry(0).at(66) != 5)
            damaged(u"目录损坏"_s);

        // The root's children form a tree through their sibling links.
        QList<bool> seen(entries, false);
        // The walk keeps pending ids on a stack and starts from the root's child; seen rejects an
        // id reached twice, so cycles cannot loop.
        QList<quint32> pending{u32(entry(0), 76)};
        while (!pending.isEmpty()) {
            const quint32 id = pending.takeLast();
            if (id == NoStream)
                continue;
            if (id >= quint32(entries) || seen[id])
                damaged(u"目录损坏"_s);
            seen[id] = true;
            const QByteArrayView e = entry(id);
            // Only stream entries of type 2 match, with names compared case-insensitively.
            if (e.at(66) == 2 && entryName(e).compare(name, Qt::CaseInsensitive) == 0)
                return content(e, entry(0));
            // Only the sibling links are followed, not a child storage's own child, so only
            // streams directly under the root are found.
            pending << u32(e, 68) << u32(e, 72);
        }
        return std::nullopt;
    }

private:
    [[noreturn]] static void damaged(const QString &detail) { throw AppError(detail); }

    // These helpers do no bounds check, so callers must leave 2 or 4 bytes after the offset.
    static quint16 u16(QByteArrayView b, qsizetype at)
    {
        return qFromLittleEndian<quint16>(b.data() + at);
    }
    static quint32 u32(QByteArrayView b, qsizetype at)
    {
        return qFromLittleEndian<quint32>(b.data() + at);
    }
    static void appendTable(QList<quint32> &table, QByteArrayView bytes)
    {
        // Bytes left over after the last full four-byte entry are ignored.
        for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4)
            table << u32(bytes, at);
    }

    static QString entryName(QByteArrayView e)
    {
        // The length field is in bytes with the terminator: 10 gives 4 characters. Values of 0 or
        // 2 give an empty name, and anything over 64 is held to 31 characters.
        const int chars = qBound(0, u16(e, 64) / 2 - 1, 31);
        QString name(chars, Qt::Uninitialized);
        qFromLittleEndian<char16_t>(e.data(), chars, name.data());
        return name;
    }

    quint64 entrySize(QByteArrayView e) const
    {
        // Version 3 files may leave garbage in the high half.
        return m_version4 ? qFromLittleEndian<quint64>(e.data() + 120) : u32(e, 120);
    }

    QByteArrayView sector(quint32 id, qsizetype length) const
    {
        // Sector id n starts at (n + 1) << shift because the header fills the first slot: with
        // 512-byte sectors, id 0 is at byte 512. A shorter length lets the last part of a stream
        // be read.
        const qsizetype at = (qsizetype(id) + 1) << m_shift;
        if (id >= m_sectorCount || at + length > m_file.size())
            damaged(u"数据超出文件末尾"_s);
        return m_file.sliced(at, length);
    }

    // The sectors of a chain in order; a chain that leaves the table or runs
    // longer than there are sectors (a loop) is damage.
    static QList<quint32> chain(quint32 start, const QList<quint32> &table, quint32 limit)
    {
        QList<quint32> ids;
        for (quint32 id = start; id != EndOfChain; id = table.at(id)) {
            // Each id is checked before the table is indexed with it, and a chain longer than
            // limit is taken as a loop.
            if (id >= quint32(table.size()) || id >= limit || quint32(ids.size()) >= limit)
                damaged(u"扇区链损坏"_s);
            ids << id;
        }
        return ids;
    }

    QByteArray chainBytes(quint32 start) const
    {
        QByteArray bytes;
        for (const quint32 id : chain(start, m_fat, m_sectorCount))
            bytes += sector(id, m_sectorSize);
        return bytes;
    }

    // The last sector is read only as far as size needs: 1000 bytes take 512, then 488.
    QByteArray regular(quint32 start, quint64 size) const
    {
        const QList<quint32> ids = chain(start, m_fat, m_sectorCount);
        if (quint64(ids.size()) * quint64(m_sectorSize) < size)
            damaged(u"数据流不完整"_s);
        QByteArray bytes;
        bytes.reserve(qsizetype(size));
        for (const quint32 id : ids) {
            const qsizetype take = qMin<qsizetype>(m_sectorSize, qsizetype(size) - bytes.size());
            if (take <= 0)
                break;
            bytes += sector(id, take);
        }
        return bytes;
    }

    QByteArray content(QByteArrayView e, QByteArrayView root) const
    {
        const quint64 size = entrySize(e);
        // Capping the size at the file's length bounds the reserve and the cast to qsizetype
        // below.
        if (size > quint64(m_file.size()))
            damaged(u"数据流超出文件末尾"_s);
        if (size == 0)
            return QByteArray();
        // The file's own cutoff decides which path a stream takes.
        if (size >= m_miniCutoff)
            return regular(u32(e, 116), size);

        // Small streams live in mini sectors inside the root's stream.
        const quint64 rootSize = entrySize(root);
        if (rootSize > quint64(m_file.size()))
            damaged(u"数据流超出文件末尾"_s);
        // The mini stream is the root entry's regular chain, and each mini sector is a 64-byte
        // slice of it.
        const QByteArray container = regular(u32(root, 116), rootSize);
        QList<quint32> miniFat;
        appendTable(miniFat, chainBytes(m_firstMiniFat));
        // The container's length bounds the mini chain ids, and each slice is checked against it
        // again below.
        const auto miniSectors =
            static_cast<quint32>((container.size() + MiniSectorSize - 1) / MiniSectorSize);
        const QList<quint32> ids = chain(u32(e, 116), miniFat, miniSectors);
        if (quint64(ids.size()) * MiniSectorSize < size)
            damaged(u"数据流不完整"_s);
        QByteArray bytes;
        bytes.reserve(qsizetype(size));
        for (const quint32 id : ids) {
            const qsizetype take = qMin<qsizetype>(MiniSectorSize, qsizetype(size) - bytes.size());
            if (take <= 0)
                break;
            const qsizetype at = qsizetype(id) * MiniSectorSize;
            if (at + take > container.size())
                damaged(u"数据流不完整"_s);
            bytes += QByteArrayView(container).sliced(at, take);
        }
        return bytes;
    }

    // The defaults describe a version 3 file until the constructor reads the header.
    QByteArrayView m_file;
    int m_shift = 9;
    qsizetype m_sectorSize = SectorSize;
    quint32 m_sectorCount = 0;
    bool m_version4 = false;
    quint32 m_miniCutoff = MiniStreamCutoff;
    quint32 m_firstDirectory = EndOfChain;
    quint32 m_firstMiniFat = EndOfChain;
    QList<quint32> m_fat;
};

} // namespace

std::optional<QByteArray> CompoundFile::stream(QByteArrayView file, QStringView name)
{
    // The file is parsed afresh on each call; nothing is kept between calls.
    return Reader(file).stream(name);
}

QByteArray CompoundFile::withStream(const QString &name, const QByteArray &stream)
{
    QByteArray data = stream;
    // Padding to the cutoff keeps the stream in regular sectors, so no mini stream or mini table
    // is written. The recorded size is the padded one, so a 100-byte stream reads back as 4096
    // bytes ending in zeros.
    if (data.size() < MiniStreamCutoff)
        data.append(QByteArray(MiniStreamCutoff - data.size(), '\0'));
    const auto streamSize = static_cast<quint32>(data.size());
    const quint32 streamSectors = ceilDiv(streamSize, SectorSize);
    // The stream is padded again to a whole number of sectors.
    data.append(QByteArray(qsizetype(streamSectors) * SectorSize - data.size(), '\0'));

    // The allocation table must also cover its own sectors and those of its
    // extension, so their counts are found by iterating to a fixed point.
    quint32 fatSectors = 0;
    quint32 difatSectors = 0;
    // For example, 8 stream sectors first give a total of 9, so 1 table sector. The total is then
    // 10, still 1 table sector, so the loop stops.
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
    // Sectors 0..n-1 hold the stream, sector n holds the directory, and the table and then its
    // extension follow.
    const quint32 directorySector = streamSectors;
    const quint32 firstFat = directorySector + 1;
    const quint32 firstDifat = firstFat + fatSectors;

    // The table covers whole sectors, and entries past the used sectors stay free.
    QList<quint32> fat(qsizetype(fatSectors) * EntriesPerSector, FreeSector);
    // The stream's chain links each sector to the next, and the last one ends the chain.
    for (quint32 i = 0; i < streamSectors; ++i)
        fat[i] = i + 1 == streamSectors ? EndOfChain : i + 1;
    fat[directorySector] = EndOfChain;
    for (quint32 i = 0; i < fatSectors; ++i)
        fat[firstFat + i] = FatSector;
    for (quint32 i = 0; i < difatSectors; ++i)
        fat[firstDifat + i] = DifatSector;

    QByteArray out;
    out.reserve(qsizetype(firstDifat + difatSectors + 1) * SectorSize);
    out.append(Signature);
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
    // The extension start is set only when extension sectors exist.
    put32(out, difatSectors ? firstDifat : EndOfChain);
    put32(out, difatSectors);
    // Header slots list up to the first 109 table sectors; unused slots are marked free.
    for (quint32 i = 0; i < HeaderFatEntries; ++i)
        put32(out, i < fatSectors ? firstFat + i : FreeSector);

    out += data;

    QByteArray directory;
    // The root's child is entry 1, the stream. Its start is the chain end and its size 0, since
    // there is no mini stream.
    directory += directoryEntry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    // The stream's chain starts at sector 0, right after the header.
    directory += directoryEntry(name, 2, NoStream, 0, streamSize);
    // The two unused entries fill the directory sector to 512 bytes.
    directory += directoryEntry(QString(), 0, NoStream, 0, 0);
    directory += directoryEntry(QString(), 0, NoStream, 0, 0);
    out += directory;

    // The table is written right after the directory, which puts it at firstFat.
    for (const quint32 entry : std::as_const(fat))
        put32(out, entry);

    // Each extension sector lists 127 table ids that follow the first 109, and its last slot links
    // to the next extension sector or ends the chain.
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

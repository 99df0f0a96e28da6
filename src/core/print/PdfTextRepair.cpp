/*
 * Rewrites the ToUnicode CMaps of a PDF so that text taken from it maps each code point listed as
 * a radical in Ideographs to its paired ideograph. repairFile loads the file with qpdf, hands each
 * distinct ToUnicode stream to repairCMap, and saves the document back through QSaveFile only when
 * at least one map changed. repairCMap tokenizes a map with CMapReader, collects every bfchar and
 * bfrange section through readSection, and passes each target through repairTarget and
 * ideographOf. It then writes all the mappings back as bfchar sections. A map the reader cannot
 * follow is left as it was.
 */
#include "core/print/PdfTextRepair.h"

#include "core/base/AppError.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QList>
#include <QSaveFile>

// qpdf's own smart pointer is not used here; std::shared_ptr only.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cctype>
#include <exception>
#include <set>
#include <utility>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

struct Equivalence
{
    char32_t radical;
    char32_t ideograph;
};

// The entries come from the included file and must stay sorted by radical for the binary search in
// ideographOf.
constexpr Equivalence Ideographs[] = {
#include "EquivalentIdeographs.inc"
};

// An unsorted table fails the build instead of making lower_bound miss entries at run time.
static_assert(std::is_sorted(std::begin(Ideographs), std::end(Ideographs),
                             [](const Equivalence &a, const Equivalence &b) {
                                 return a.radical < b.radical;
                             }));

// The words of a CMap, as far as its character mappings need them.
struct Token
{
    enum Kind
    {
        Hex,        // <…>, text holds the bytes
        ArrayStart, // [
        ArrayEnd,   // ]
        Word,       // keywords, numbers, names, strings, dictionary marks
        Bad,        // a hex string that is none
        // End is the default kind, returned once the text is used up.
        End
    };
    Kind kind = End;
    QByteArray text;
    // The offset of the token's first character, which repairCMap uses to cut sections out of the
    // text.
    qsizetype begin = 0;
};

// Splits a CMap into tokens one at a time. It holds a reference to the text, which must outlive
// the reader.
class CMapReader
{
public:
    explicit CMapReader(const QByteArray &text) : m_text(text) {}

    qsizetype position() const { return m_pos; }

    Token next()
    {
        skipBlanks();
        Token token;
        token.begin = m_pos;
        if (m_pos >= m_text.size())
            return token;
        const char c = m_text[m_pos];
        // A single '<' opens a hex string, while '<<' and '>>' become two-character words.
        if (c == '<' && peek(1) != '<')
            return hex(token);
        if ((c == '<' || c == '>') && peek(1) == c) {
            m_pos += 2;
            return word(token);
        }
        if (c == '[' || c == ']') {
            ++m_pos;
            token.kind = c == '[' ? Token::ArrayStart : Token::ArrayEnd;
            return token;
        }
        // A literal string becomes one Word covering its parentheses, so its contents are never
        // read as section words.
        if (c == '(') {
            skipString();
            return word(token);
        }
        // For example, "/CIDInit" or "begincmap" runs until a blank or delimiter, so "/A/B" gives
        // two words.
        ++m_pos; // a name's slash, a brace or the word's first character
        while (m_pos < m_text.size() && !isBlank(m_text[m_pos]) && !isDelimiter(m_text[m_pos]))
            ++m_pos;
        return word(token);
    }

private:
    static bool isBlank(char c)
    {
        return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
    }

    static bool isDelimiter(char c) { return QByteArrayView("()<>[]{}/%").contains(c); }

    char peek(qsizetype ahead) const
    {
        // Past the end this gives '\0', so a '<' at the very end is read as a hex string, which
        // then comes back Bad.
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : '\0';
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size()) {
            // A '%' comment runs to the end of its line and is skipped like a blank.
            if (m_text[m_pos] == '%') {
                while (m_pos < m_text.size() && m_text[m_pos] != '\n' && m_text[m_pos] != '\r')
                    ++m_pos;
            } else if (isBlank(m_text[m_pos])) {
                ++m_pos;
            } else {
                break;
            }
        }
    }

    void skipString()
    {
        // depth counts nested parentheses, and a backslash skips the character after it. For
        // example, "(a(b)c)" goes to depth 2 and breaks at the last ')', and the increment after
        // the loop steps past it.
        int depth = 0;
        for (; m_pos < m_text.size(); ++m_pos) {
            const char c = m_text[m_pos];
            if (c == '\\')
                ++m_pos;
            else if (c == '(')
                ++depth;
            else if (c == ')' && --depth == 0)
                break;
        }
        ++m_pos;
    }

    Token word(Token &token)
    {
        token.kind = Token::Word;
        token.text = m_text.mid(token.begin, m_pos - token.begin);
        return token;
    }

    // Blanks inside are ignored. A non-hex character or a missing '>' gives Bad, which makes
    // repairCMap return the map unchanged.
    Token hex(Token &token)
    {
        QByteArray digits;
        for (++m_pos; m_pos < m_text.size() && m_text[m_pos] != '>'; ++m_pos) {
            const char c = m_text[m_pos];
            if (isBlank(c))
                continue;
            if (!std::isxdigit(static_cast<unsigned char>(c))) {
                token.kind = Token::Bad;
                return token;
            }
            digits += c;
        }
        if (m_pos >= m_text.size()) {
            token.kind = Token::Bad;
            return token;
        }
        ++m_pos;
        // An odd last digit stands for its high half.
        if (digits.size() % 2)
            digits += '0';
        token.kind = Token::Hex;
        token.text = QByteArray::fromHex(digits);
        return token;
    }

    const QByteArray &m_text;
    qsizetype m_pos = 0;
};

struct Mapping
{
    QByteArray code;   // the glyph's code, as many bytes as the font's codes have
    QByteArray target; // UTF-16BE
};

// Reads bytes big-endian, so <0102> gives 258. Beyond four bytes the leading ones are shifted out,
// which is why readSection limits range codes to four.
quint32 numberOf(const QByteArray &bytes)
{
    quint32 value = 0;
    for (const char byte : bytes)
        value = (value << 8) | static_cast<uchar>(byte);
    return value;
}

// Writes the low length bytes of value big-endian and drops higher bits, so bytesOf(0x10203, 2)
// gives 02 03.
QByteArray bytesOf(quint32 value, qsizetype length)
{
    QByteArray bytes(length, '\0');
    for (qsizetype i = length - 1; i >= 0; --i, value >>= 8)
        bytes[i] = static_cast<char>(value & 0xFF);
    return bytes;
}

// A range's target for the code n steps after its first: the last UTF-16
// unit counts up.
QByteArray offsetTarget(QByteArray target, quint32 n)
{
    // An odd-length target counts up its last byte only. For example, <4E00> with n = 3 gives
    // <4E03>.
    const qsizetype unit = target.size() % 2 ? 1 : 2;
    const qsizetype at = target.size() - unit;
    // An empty target has nothing to count up and is returned as it is.
    if (at < 0)
        return target;
    const QByteArray last = target.mid(at);
    return target.replace(at, unit, bytesOf(numberOf(last) + n, unit));
}

// The mappings of one bfchar or bfrange section, up to its end word; false
// for anything this reader does not understand.
bool readSection(CMapReader &reader, bool ranges, QList<Mapping> &mappings)
{
    const QByteArray end = ranges ? "endbfrange" : "endbfchar";
    for (;;) {
        const Token first = reader.next();
        if (first.kind == Token::Word && first.text == end)
            return true;
        // An empty code, or any token other than a code or the end word, gives up on the whole
        // map.
        if (first.kind != Token::Hex || first.text.isEmpty())
            return false;
        if (!ranges) {
            const Token target = reader.next();
            if (target.kind != Token::Hex)
                return false;
            mappings.append({first.text, target.text});
            continue;
        }
        const Token last = reader.next();
        // The first and last codes must have the same length and at most four bytes, so numberOf
        // fits them in a quint32 and bytesOf can rebuild each code.
        if (last.kind != Token::Hex || last.text.size() != first.text.size() ||
            first.text.size() > 4)
            return false;
        const quint32 low = numberOf(first.text);
        const quint32 high = numberOf(last.text);
        // A reversed range, or one of more than 65536 codes, is refused, which bounds how many
        // mappings one range can add.
        if (high < low || high - low > 0xFFFF)
            return false;
        const Token target = reader.next();
        if (target.kind == Token::Hex) {
            // For example, <0010> <0012> <4E00> gives 0010→4E00, 0011→4E01 and 0012→4E02.
            for (quint32 n = 0; n <= high - low; ++n)
                mappings.append(
                    {bytesOf(low + n, first.text.size()), offsetTarget(target.text, n)});
        } else if (target.kind == Token::ArrayStart) {
            quint32 n = 0;
            for (Token item = reader.next(); item.kind != Token::ArrayEnd;
                 item = reader.next(), ++n) {
                // The array form needs one target per code: surplus items fail here, and too few
                // fail after the loop.
                if (item.kind != Token::Hex || n > high - low)
                    return false;
                mappings.append({bytesOf(low + n, first.text.size()), item.text});
            }
            if (n != high - low + 1)
                return false;
        } else {
            return false;
        }
    }
}

// A UTF-16BE target with its radicals made ideographs; unpaired surrogates
// stay as they are.
QByteArray repairTarget(const QByteArray &target)
{
    // An odd number of bytes is not UTF-16 and is left untouched.
    if (target.size() % 2)
        return target;
    QList<char32_t> units;
    for (qsizetype i = 0; i < target.size(); i += 2)
        units << ((static_cast<uchar>(target[i]) << 8) | static_cast<uchar>(target[i + 1]));
    QByteArray result;
    bool changed = false;
    for (qsizetype i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // A surrogate pair is joined into one code point before the lookup, so table entries
        // beyond the BMP can match.
        if (QChar::isHighSurrogate(c) && i + 1 < units.size() &&
            QChar::isLowSurrogate(units[i + 1]))
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), static_cast<char16_t>(units[++i]));
        const char32_t ideograph = PdfTextRepair::ideographOf(c);
        changed = changed || ideograph != c;
        if (QChar::requiresSurrogates(ideograph)) {
            result += bytesOf(QChar::highSurrogate(ideograph), 2);
            result += bytesOf(QChar::lowSurrogate(ideograph), 2);
        } else {
            result += bytesOf(ideograph, 2);
        }
    }
    // Returning the input itself when nothing changed lets repairCMap detect a change by comparing
    // bytes.
    return changed ? result : target;
}

} // namespace

char32_t PdfTextRepair::ideographOf(char32_t c)
{
    // Binary search for the first entry whose radical is not below c; it needs the sorted table.
    const auto found = std::lower_bound(
        std::begin(Ideographs), std::end(Ideographs), c,
        [](const Equivalence &entry, char32_t value) { return entry.radical < value; });
    return found != std::end(Ideographs) && found->radical == c ? found->ideograph : c;
}

QByteArray PdfTextRepair::repairCMap(const QByteArray &cmap)
{
    // The bfchar and bfrange sections (and the counts before them) are taken
    // out; all their mappings go back as bfchar sections where the first
    // stood, so a range that ran over radicals needs no splitting.
    CMapReader reader(cmap);
    QList<Mapping> mappings;
    QByteArray rest;
    qsizetype copied = 0;
    qsizetype insertAt = -1;
    // The token before the current one, which may be a section's count.
    Token previous;
    for (Token token = reader.next(); token.kind != Token::End;
         previous = token, token = reader.next()) {
        if (token.kind == Token::Bad)
            return cmap;
        const bool chars = token.kind == Token::Word && token.text == "beginbfchar";
        const bool ranges = token.kind == Token::Word && token.text == "beginbfrange";
        if (!chars && !ranges)
            continue;
        bool isCount = false;
        // For example, in "2 beginbfchar" the "2" parses as a count, so the cut starts at it and
        // the count leaves with the section.
        previous.text.toUInt(&isCount);
        const qsizetype begin =
            previous.kind == Token::Word && isCount ? previous.begin : token.begin;
        // The text between sections is kept in order, and everything from the first section onward
        // is left out until copied moves past it.
        rest += cmap.mid(copied, begin - copied);
        // Only the first section's place is remembered, and the rebuilt sections all go there.
        if (insertAt < 0)
            insertAt = rest.size();
        if (!readSection(reader, ranges, mappings))
            return cmap;
        // Copying resumes just after the section's end word.
        copied = reader.position();
        // The next token's predecessor becomes this empty token, so a count is only ever taken
        // from text after the section just read.
        token = Token();
    }
    // A map without bfchar or bfrange sections stays as it is.
    if (insertAt < 0)
        return cmap;
    rest += cmap.mid(copied);

    bool changed = false;
    for (Mapping &mapping : mappings) {
        QByteArray target = repairTarget(mapping.target);
        if (target != mapping.target) {
            mapping.target = std::move(target);
            changed = true;
        }
    }
    // If no target changed, the original bytes are returned so that repairFile counts no repair.
    if (!changed)
        return cmap;

    // A section holds at most 100 mappings.
    QByteArrayList sections;
    // For example, 250 mappings give sections of 100, 100 and 50.
    for (qsizetype first = 0; first < mappings.size(); first += 100) {
        const qsizetype count = std::min<qsizetype>(100, mappings.size() - first);
        QByteArray section = QByteArray::number(count) + " beginbfchar\n";
        for (qsizetype i = first; i < first + count; ++i)
            section += '<' + mappings[i].code.toHex().toUpper() + "> <" +
                       mappings[i].target.toHex().toUpper() + ">\n";
        sections << section + "endbfchar";
    }
    // Codespace ranges and the other text keep their places around the inserted sections.
    return rest.insert(insertAt, sections.join('\n'));
}

int PdfTextRepair::repairFile(const QString &fileName)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    QFile in(fileName);
    // A file that cannot be read raises AppError with the system's reason and nothing is parsed.
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(u"无法读取文件：%1（%2）"_s.arg(shown, in.errorString()));
    const QByteArray original = in.readAll();
    in.close();

    int repaired = 0;
    std::shared_ptr<Buffer> written;
    try {
        QPDF pdf;
        // Warnings are silenced; errors still throw and reach the catch below.
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile(QFile::encodeName(fileName).constData(), original.constData(),
                              static_cast<size_t>(original.size()));
        // Fonts may share one map; each is rewritten once.
        std::set<QPDFObjGen> seen;
        // Every object is visited, so any dictionary carrying a /ToUnicode key is found, not only
        // fonts reached through pages.
        for (QPDFObjectHandle object : pdf.getAllObjects()) {
            if (!object.isDictionary() || !object.hasKey("/ToUnicode"))
                continue;
            QPDFObjectHandle map = object.getKey("/ToUnicode");
            // seen is keyed by object and generation, so a shared map is rewritten and counted
            // once.
            if (!map.isStream() || !seen.insert(map.getObjGen()).second)
                continue;
            // qpdf_dl_generalized removes the general filters such as Flate, so repairCMap sees
            // the map's plain text.
            const std::shared_ptr<Buffer> data = map.getStreamData(qpdf_dl_generalized);
            const QByteArray cmap(reinterpret_cast<const char *>(data->getBuffer()),
                                  static_cast<qsizetype>(data->getSize()));
            const QByteArray fixed = repairCMap(cmap);
            if (fixed == cmap)
                continue;
            // The new data goes in unfiltered, with null filter and decode parameters, and the
            // writer compresses it.
            map.replaceStreamData(fixed.toStdString(), QPDFObjectHandle::newNull(),
                                  QPDFObjectHandle::newNull());
            ++repaired;
        }
        // With nothing repaired the file on disk is not touched.
        if (repaired == 0)
            return 0;
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        // The other streams are copied as they are; the new maps get compressed.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(true);
        writer.write();
        // The buffer is held by a shared pointer so it stays valid after the writer and document
        // go out of scope.
        written = writer.getBufferSharedPointer();
    } catch (const std::exception &e) {
        // qpdf errors become AppError before anything is written, so the file is still as it was.
        throw AppError(
            u"无法读取 PDF 文件：%1（%2）"_s.arg(shown, QString::fromLocal8Bit(e.what())));
    }

    // QSaveFile writes to a temporary file and replaces the original only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile out(fileName);
    const auto size = static_cast<qint64>(written->getSize());
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(reinterpret_cast<const char *>(written->getBuffer()), size) != size ||
        !out.commit())
        throw AppError(u"无法写入文件：%1（%2）"_s.arg(shown, out.errorString()));
    // The number of distinct maps rewritten.
    return repaired;
}

} // namespace smpos

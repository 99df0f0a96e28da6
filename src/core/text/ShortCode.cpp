/*
 * Turns text into a short code of initials and digits by walking its GBK bytes. make and forName
 * encode a QString to GBK and pass the bytes to fromGbk. fromGbk reads either one byte or a
 * lead/trail pair at a time and appends at most two Latin characters per pair. ASCII letters and
 * digits pass through upper-cased, while full-width ones from row 0xA3 keep their case. Numbered
 * forms become their number, Greek letters a Latin spelling, and any other pair the upper-cased
 * first letter of its syllable from the GBK syllable tables.
 */
#include "core/text/ShortCode.h"

#include "core/text/GbkCodec.h"
#include "core/text/GbkSyllableTable.h"

#include <array>

namespace smpos {

namespace {

bool isAsciiLetterOrDigit(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char asciiUpper(int c)
{
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// Row 0xA2: roman numerals and the numbered forms, by trail byte.
int numberedFormValue(int trail)
{
    if (trail >= 0xA1 && trail <= 0xAA) // ⅰ..ⅹ
        return trail - 0xA1 + 1;
    if (trail >= 0xB1 && trail <= 0xC4) // ⒈..⒛
        return trail - 0xB1 + 1;
    if (trail >= 0xC5 && trail <= 0xD8) // ⑴..⒇
        return trail - 0xC5 + 1;
    if (trail >= 0xD9 && trail <= 0xE2) // ①..⑩
        return trail - 0xD9 + 1;
    if (trail >= 0xE5 && trail <= 0xEE) // ㈠..㈩
        return trail - 0xE5 + 1;
    if (trail >= 0xF1 && trail <= 0xFC) // Ⅰ..Ⅻ
        return trail - 0xF1 + 1;
    return 0;
}

// Row 0xA6: Greek letters, alpha to omega.
constexpr std::array<const char *, 24> greekLatin = {"A", "B", "G", "D", "E",  "Z",  "E",  "TH",
                                                     "I", "K", "L", "M", "N",  "X",  "O",  "P",
                                                     "R", "S", "T", "U", "PH", "KH", "PS", "O"};

const char *greekValue(int trail)
{
    // Capital and small Greek letters map to the same entry; for example, trail 0xC3 gives index
    // 2, which is "G".
    if (trail >= 0xA1 && trail <= 0xB8)
        return greekLatin[static_cast<size_t>(trail - 0xA1)];
    if (trail >= 0xC1 && trail <= 0xD8)
        return greekLatin[static_cast<size_t>(trail - 0xC1)];
    return "";
}

char initialOf(int lead, int trail)
{
    // Pairs outside the table's lead and trail ranges have no syllable and add nothing.
    if (lead < gbk::firstLead || lead > gbk::lastLead || trail < gbk::firstTrail ||
        trail > gbk::lastTrail)
        return 0;
    // Row-major index into the syllable table: each lead row holds trailsPerLead entries, starting
    // at firstTrail.
    const int code = (lead - gbk::firstLead) * gbk::trailsPerLead + (trail - gbk::firstTrail);
    const quint16 syllable = gbk::syllableOfCode[code];
    // A zero entry marks a character without a syllable, and values above the count are rejected
    // before they index the syllable list.
    if (syllable == 0 || syllable > gbk::syllableCount)
        return 0;
    return asciiUpper(static_cast<unsigned char>(gbk::syllables[syllable][0]));
}

} // namespace

QString ShortCode::fromGbk(const QByteArray &gbk, int maxLength)
{
    QByteArray code;
    const qsizetype size = gbk.size();
    qsizetype i = 0;
    while (i < size) {
        const int lead = static_cast<unsigned char>(gbk[i]);
        // The trail is -1 when the lead is the last byte, so a lone high byte falls into the
        // single-byte branch below and is dropped.
        const int trail = i + 1 < size ? static_cast<unsigned char>(gbk[i + 1]) : -1;

        // Bytes below 0x81 are single-byte characters, and only ASCII letters and digits among
        // them survive, so spaces and punctuation vanish.
        if (lead < 0x81 || trail < 0x40) {
            if (isAsciiLetterOrDigit(lead))
                code += asciiUpper(lead);
            ++i;
            continue;
        }

        // Both bytes are consumed before the switch, so a pair that yields nothing is still
        // skipped as a whole.
        i += 2;
        switch (lead) {
        case 0xA2:
            // Values of ten or more add two characters; for example, trail 0xC4 gives 20, appended
            // as "20".
            if (const int n = numberedFormValue(trail))
                code += QByteArray::number(n);
            break;
        case 0xA3:
            // Full-width letters keep their case.
            if (isAsciiLetterOrDigit(trail - 0x80))
                code += static_cast<char>(trail - 0x80);
            break;
        case 0xA6:
            code += greekValue(trail);
            break;
        default:
            if (const char initial = initialOf(lead, trail))
                code += initial;
        }
    }
    // A negative maxLength gives an empty code, and a maxLength beyond the end returns the whole
    // code.
    return QString::fromLatin1(code.left(qMax(0, maxLength)));
}

QString ShortCode::make(const QString &name, int maxLength)
{
    return fromGbk(GbkCodec::encode(name), maxLength);
}

QString ShortCode::forName(const QString &name)
{
    const QByteArray gbk = GbkCodec::encode(name.trimmed());
    // Each byte adds at most one character to the code, so this cap never shortens it.
    return fromGbk(gbk, static_cast<int>(gbk.size()));
}

} // namespace smpos

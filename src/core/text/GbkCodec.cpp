#include "core/text/GbkCodec.h"

#include "core/base/AppError.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

struct IconvCloser
{
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using IconvHandle = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

// Bytes in the UTF-8 sequence that starts with lead.
int utf8Length(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

QByteArray GbkCodec::encode(const QString &text)
{
    // glibc's iconv, not GB18030: that would write four-byte sequences whose
    // digit bytes the short-code rule would take for digits.
    const IconvHandle cd(iconv_open("GBK", "UTF-8"));
    if (cd.get() == reinterpret_cast<iconv_t>(-1))
        throw AppError(u"系统缺少 GBK 字符转换，无法生成简码。"_s);

    QByteArray utf8 = text.toUtf8();
    QByteArray out(utf8.size() * 2 + 4, Qt::Uninitialized);
    char *in = utf8.data();
    size_t inLeft = static_cast<size_t>(utf8.size());
    char *dst = out.data();
    size_t outLeft = static_cast<size_t>(out.size());

    while (inLeft > 0) {
        if (iconv(cd.get(), &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno == EILSEQ || errno == EINVAL) {
            // Not in GBK (or a broken sequence): one "?" for the character.
            const size_t skip =
                qMin(static_cast<size_t>(utf8Length(static_cast<unsigned char>(*in))), inLeft);
            in += skip;
            inLeft -= skip;
            *dst++ = '?';
            --outLeft;
        } else {
            // E2BIG cannot happen: two GBK bytes never outnumber the UTF-8 ones
            // of a character, and "?" replaces at least one byte.
            throw AppError(u"GBK 字符转换失败。"_s);
        }
    }
    out.truncate(static_cast<qsizetype>(dst - out.data()));
    return out;
}

QString GbkCodec::decodeGb18030(const QByteArray &bytes)
{
    const IconvHandle cd(iconv_open("UTF-8", "GB18030"));
    if (cd.get() == reinterpret_cast<iconv_t>(-1))
        throw AppError(u"系统缺少 GB18030 字符转换。"_s);

    QByteArray input = bytes;
    char *in = input.data();
    size_t inLeft = static_cast<size_t>(input.size());
    // One or two GB bytes never give more than three UTF-8 bytes; four give four.
    QByteArray out(input.size() * 3 / 2 + 8, Qt::Uninitialized);
    char *dst = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    const QByteArray replacement = QStringLiteral("\uFFFD").toUtf8();
    while (inLeft > 0) {
        if (iconv(cd.get(), &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            throw AppError(u"GB18030 字符转换失败。"_s);
        // A stray byte: mark it and go on with the next one.
        ++in;
        --inLeft;
        const qsizetype used = dst - out.data();
        out.resize(used + replacement.size() + static_cast<qsizetype>(inLeft) * 2 + 8);
        dst = out.data() + used;
        std::memcpy(dst, replacement.constData(), static_cast<size_t>(replacement.size()));
        dst += replacement.size();
        outLeft = static_cast<size_t>(out.size() - (dst - out.data()));
    }
    out.truncate(static_cast<qsizetype>(dst - out.data()));
    return QString::fromUtf8(out);
}

} // namespace smpos

#include "text/GbkCodec.h"

#include "base/AppError.h"

#include <cerrno>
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

} // namespace smpos

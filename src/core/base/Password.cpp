/*
 * Hashes and checks operator passwords in libsodium's crypto_pwhash string format, which keeps the
 * salt and limits inside the stored text; libsodium is set up on first use.
 */
#include "core/base/Password.h"

#include "core/base/AppError.h"

#include <sodium.h>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
void ensureSodium()
{
    // The static runs sodium_init once; its result is remembered, so a failed setup makes every
    // later call throw.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw AppError(u"密码模块初始化失败！"_s);
}
} // namespace

QString Password::hash(const QString &password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw AppError(u"内存不足，无法保存密码！"_s);
    // The hash string is plain ASCII, so Latin-1 keeps it byte for byte.
    return QString::fromLatin1(out);
}

bool Password::isHash(const QString &stored)
{
    return stored.startsWith(QLatin1StringView(crypto_pwhash_STRPREFIX));
}

bool Password::verify(const QString &stored, const QString &typed)
{
    // An empty stored value matches only an empty typed text, with no hashing.
    if (stored.isEmpty())
        return typed.isEmpty();
    if (!isHash(stored))
        return false;
    ensureSodium();
    const QByteArray hashText = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hashText.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

} // namespace smpos

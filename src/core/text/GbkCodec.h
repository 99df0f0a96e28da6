#pragma once

#include <QByteArray>
#include <QString>

namespace smpos {

// Text in the GBK code page, the form the short-code rule and older shops'
// files work on.
class GbkCodec
{
public:
    // The GBK bytes of text; a character GBK cannot hold becomes "?", as the
    // code page conversion of the old system did. Throws AppError when the
    // system has no GBK converter.
    static QByteArray encode(const QString &text);

    // Text from GB18030 bytes (which GB2312 and GBK files are too); a byte
    // that does not decode becomes U+FFFD. Throws AppError when the system has
    // no GB18030 converter.
    static QString decodeGb18030(const QByteArray &bytes);
};

} // namespace smpos

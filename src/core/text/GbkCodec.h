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
};

} // namespace smpos

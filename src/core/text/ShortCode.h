#pragma once

#include <QByteArray>
#include <QString>

namespace smpos {

// The short code (简码) of a goods name: the initials of its characters, by
// which the cashier and the lists find goods (可口可乐 500ml -> KKKL500ML).
class ShortCode
{
public:
    // The short code of name, cut to maxLength characters.
    static QString make(const QString &name, int maxLength);

    // What every goods form stores: the code of the trimmed name, at most as
    // long as that name is in GBK bytes.
    static QString forName(const QString &name);

    // The rule itself, on text already in GBK bytes.
    static QString fromGbk(const QByteArray &gbk, int maxLength);
};

} // namespace smpos

#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace smpos {

// The launcher's button pictures: a rounded tile in the page's colour with the
// first character of the caption, drawn at any size, so every button looks
// alike and reads well on any desktop theme.
class BadgeIcon
{
public:
    static QIcon make(const QString &caption, const QColor &colour);
};

} // namespace smpos

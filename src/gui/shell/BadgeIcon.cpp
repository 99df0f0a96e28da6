/*
 * Paints one rounded tile with a caption letter at 32, 48 and 64 pixels and adds all three pixmaps
 * to a single QIcon, so each button can show the size that suits it.
 */
#include "gui/shell/BadgeIcon.h"

#include <QPainter>
#include <QPixmap>

namespace smpos {

QIcon BadgeIcon::make(const QString &caption, const QColor &colour)
{
    QIcon icon;
    for (const int size : {32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // The one-pixel inset keeps the antialiased edge inside the pixmap. The corner radius is a
        // fifth of the side, for example 9.6 at 48.
        p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
        QFont font = p.font();
        // Integer arithmetic sets the glyph height to five ninths of the side, rounded down: 32
        // gives 17, 48 gives 26 and 64 gives 35.
        font.setPixelSize(size * 5 / 9);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        // Only the first character is drawn. An empty caption gives a plain tile.
        p.drawText(pixmap.rect(), Qt::AlignCenter, caption.left(1));
        // Painting is ended before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace smpos

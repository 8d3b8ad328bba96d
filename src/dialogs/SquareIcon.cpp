/*
 * Builds a square icon from a picture: the square is filled with the ground colour, and the
 * picture is shrunk to fit when needed and centred.
 */
#include "dialogs/SquareIcon.h"

#include <QPainter>
#include <QPixmap>

namespace tarnwick {

QIcon SquareIcon(const QImage& picture, int side, const QColor& ground) {
    QPixmap square(side, side);
    square.fill(ground);
    if (!picture.isNull()) {
        const QImage fitted =
            picture.width() > side || picture.height() > side
                ? picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                : picture;
        QPainter painter(&square);
        painter.drawImage((side - fitted.width()) / 2, (side - fitted.height()) / 2, fitted);
    }
    QIcon icon(square);
    // The same pixmap serves the disabled state so that Qt does not grey the picture.
    icon.addPixmap(square, QIcon::Disabled);
    return icon;
}

} // namespace tarnwick

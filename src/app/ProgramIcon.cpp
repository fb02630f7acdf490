/*
 * Builds the window icon from raw RGBA resources, one pixmap for each size whose resource is
 * usable.
 */
#include "app/ProgramIcon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QString>

namespace mirelo {

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        const QResource pixels(QStringLiteral(":/mirelo/mirelo-%1.rgba").arg(size));
        // Four bytes a pixel: 1024 for size 16.
        const qsizetype bytes = qsizetype(size) * size * 4;
        // Compiled in uncompressed; a resource of another size is no icon.
        if (!pixels.isValid() || pixels.compressionAlgorithm() != QResource::NoCompression || pixels.size() != bytes)
            continue;
        // The image borrows the resource's bytes; fromImage() makes pixels of the pixmap's own.
        const QImage image(pixels.data(), size, size, size * 4, QImage::Format_RGBA8888);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace mirelo

// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/png_picture.h"

#include <QImageReader>
#include <QPixmap>

namespace orvoca {

// Fixes the format to PNG and switches detection off, so no other reader is tried; a failed read
// gives a null image and leaves `icon` unchanged.
void addPngPicture(QIcon& icon, const QString& file) {
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
}

}  // namespace orvoca

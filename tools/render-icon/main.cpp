// SPDX-License-Identifier: GPL-3.0-or-later
// orvoca-render-icon SVG SIZE PNG: draws the program's icon at SIZE x SIZE pixels (a build step
// that makes the icon theme's PNG sizes from the one drawing).

#include <QImage>
#include <QImageReader>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: orvoca-render-icon SVG SIZE PNG\n", stderr);
        return 2;
    }
    const int size = QString::fromLocal8Bit(argv[2]).toInt();
    QImageReader reader(QString::fromLocal8Bit(argv[1]), "svg");
    reader.setScaledSize(QSize(size, size));
    const QImage image = reader.read();
    if (size <= 0 || image.isNull()) {
        std::fprintf(stderr, "orvoca-render-icon: %s\n", qPrintable(reader.errorString()));
        return 1;
    }
    return image.save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
}

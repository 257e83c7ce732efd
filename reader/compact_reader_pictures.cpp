// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader/compact_reader_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace orvoca {
namespace {

// Draws the compact reader's pictures with QPainter. The background is opaque and marks the parts
// to cut away with one exact colour, while the button faces and animation frames start out
// transparent so that they can lie on top of it. All of them share one ink colour.
const QColor kInk(40, 70, 120);
constexpr int kAnimationSize = 56;

}  // namespace

QImage compactReaderBackground() {
    QImage image(kCompactReaderWidth, kCompactReaderHeight, QImage::Format_RGB32);
    image.fill(kTransparentColour);
    QPainter painter(&image);
    // No smoothing at the edge: a blended pixel would be neither magenta nor ours.
    QPainterPath outline;
    // One less than the picture each way, because the unsmoothed one-pixel outline also covers the
    // pixel at the far edge: 0 to 282 makes 283 pixels.
    outline.addRoundedRect(QRectF(0, 0, kCompactReaderWidth - 1, kCompactReaderHeight - 1), 16, 16);
    QLinearGradient fill(0, 0, 0, kCompactReaderHeight);
    fill.setColorAt(0, QColor(235, 243, 252));
    fill.setColorAt(1, QColor(180, 205, 235));
    painter.setPen(QPen(kInk, 1));
    painter.setBrush(fill);
    painter.drawPath(outline);
    // Smoothing is switched on only now: the text lies inside the filled shape, so its blended
    // pixels do not meet the magenta.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setPixelSize(18);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kInk);
    painter.drawText(QRect(76, 8, 196, 26), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8("语音朗读"));
    return image;
}

QPixmap buttonFace(ButtonFace face) {
    QPixmap pixmap(kButtonWidth, kButtonHeight);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kInk, 1.5));
    painter.setBrush(QColor(250, 252, 255));
    // The inset is half the pen width of 1.5, which keeps the whole stroke inside the pixmap.
    painter.drawRoundedRect(QRectF(0.75, 0.75, kButtonWidth - 1.5, kButtonHeight - 1.5), 4, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    const double cx = kButtonWidth / 2.0;
    const double cy = kButtonHeight / 2.0;
    // The centre is (12.5, 12). Replay and resume are mirrored triangles, with the tip at x = 7.5
    // and x = 17.5.
    switch (face) {
        case ButtonFace::Replay:
            painter.drawPolygon(QPolygonF({{cx + 5, cy - 6}, {cx + 5, cy + 6}, {cx - 5, cy}}));
            break;
        case ButtonFace::Pause:
            painter.drawRect(QRectF(cx - 5, cy - 6, 3.5, 12));
            painter.drawRect(QRectF(cx + 1.5, cy - 6, 3.5, 12));
            break;
        case ButtonFace::Resume:
            painter.drawPolygon(QPolygonF({{cx - 5, cy - 6}, {cx - 5, cy + 6}, {cx + 5, cy}}));
            break;
        case ButtonFace::Close:
            // Lines need a pen, and it was switched off for the filled shapes.
            painter.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(cx - 5, cy - 5), QPointF(cx + 5, cy + 5));
            painter.drawLine(QPointF(cx - 5, cy + 5), QPointF(cx + 5, cy - 5));
            break;
    }
    return pixmap;
}

QPixmap speakingFrame(int frame) {
    QPixmap pixmap(kAnimationSize, kAnimationSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    // The loudspeaker: a box and its cone.
    painter.drawRect(QRectF(6, 21, 9, 14));
    painter.drawPolygon(QPolygonF({{15, 21}, {26, 11}, {26, 45}, {15, 35}}));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
    // Frame 0 shows the loudspeaker alone and frame 3 has radii 8, 16 and 24; the modulo brings
    // larger numbers back into range, so 5 draws one wave.
    for (int wave = 0; wave < frame % kAnimationFrames; ++wave) {
        const double radius = 8 + wave * 8;
        // Qt counts arc angles in sixteenths of a degree: this starts at -45 degrees and spans 90,
        // open to the right around the middle of the cone's wide end.
        painter.drawArc(QRectF(26 - radius, 28 - radius, 2 * radius, 2 * radius), -45 * 16,
                        90 * 16);
    }
    return pixmap;
}

}  // namespace orvoca

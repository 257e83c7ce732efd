// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The compact reader's pictures, drawn here: the background whose magenta pixels are cut away,
// the faces of its four buttons and the frames of the speaking animation.

#include <QImage>
#include <QPixmap>

namespace orvoca {

inline constexpr int kCompactReaderWidth = 283;
inline constexpr int kCompactReaderHeight = 87;
inline constexpr QRgb kTransparentColour = qRgb(255, 0, 255);
inline constexpr int kButtonWidth = 25;
inline constexpr int kButtonHeight = 24;
inline constexpr int kAnimationFrames = 4;

enum class ButtonFace { Replay, Pause, Resume, Close };

QImage compactReaderBackground();
QPixmap buttonFace(ButtonFace face);
// A loudspeaker with `frame` (0 to kAnimationFrames - 1) sound waves.
QPixmap speakingFrame(int frame);

}  // namespace orvoca

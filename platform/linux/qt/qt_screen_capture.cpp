// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/qt_screen_capture.h"

#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QRect>
#include <QScreen>

namespace orvoca {

bool QtScreenCapture::saveScreenAsJpeg(const std::filesystem::path& file) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return false;
    // Window 0 is the root window: everything shown, over every screen of the desktop.
    const QRect whole = screen->virtualGeometry();
    const QPixmap picture =
        screen->grabWindow(0, whole.x(), whole.y(), whole.width(), whole.height());
    if (picture.isNull()) return false;
    QFile out(QFile::decodeName(file.c_str()));
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    if (picture.save(&out, "JPG")) return true;
    out.remove();  // no empty picture left behind to hold the name
    return false;
}

}  // namespace orvoca

// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures a program has up before its window shows: its icon, the tray's pictures and the
// menu bar's extension button. Read without Qt loading every image-format plugin first (its
// reader asks each plugin whether it reads a file; a few milliseconds of the start), and the
// same pictures as Qt's own reading gives. Its own program: the plugins load once per process.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "windows/deferred_picture_style.h"
#include "windows/png_picture.h"
#include "windows/program_icon.h"

// The tray's pictures are resources of the windows' static library.
static void initWindowIcons() {
    Q_INIT_RESOURCE(window_icons);
}

namespace orvoca {
namespace {

bool imagePluginLoaded() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("/imageformats/") != std::string::npos) return true;
    }
    return false;
}

TEST(StartPictures, AreReadWithoutImagePluginsAndAsQtReadsThem) {
    int argc = 1;
    char name[] = "start_pictures_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    initWindowIcons();
    ASSERT_FALSE(imagePluginLoaded()) << "loaded before the test";
    const QString styleName = QApplication::style()->name();
    useDeferredStylePictures();

    const char* folder = std::getenv("ORVOCA_PROGRAM_DIR");
    ASSERT_NE(folder, nullptr);
    const QIcon icon = programIcon(folder);
    QIcon tray;
    addPngPicture(tray, QStringLiteral(":/windows/tray_normal_16.png"));
    QIcon missing;
    addPngPicture(missing, QStringLiteral(":/windows/no_such_picture.png"));
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("方案设置"));
    const QIcon extension = QApplication::style()->standardIcon(
        QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, window.menuBar());
    EXPECT_FALSE(imagePluginLoaded());

    EXPECT_EQ(icon.availableSizes().size(), 8);
    EXPECT_EQ(tray.availableSizes(), QList<QSize>{QSize(16, 16)});
    EXPECT_TRUE(missing.isNull());
    // Drawn, the same pictures as Qt's own reading and the application's style before.
    EXPECT_EQ(tray.pixmap(16).toImage(),
              QIcon(QStringLiteral(":/windows/tray_normal_16.png")).pixmap(16).toImage());
    const std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
    ASSERT_TRUE(style);
    const QImage drawn = extension.pixmap(16).toImage();
    EXPECT_FALSE(drawn.isNull());
    EXPECT_EQ(
        drawn,
        style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, window.menuBar())
            .pixmap(16)
            .toImage());
}

}  // namespace
}  // namespace orvoca

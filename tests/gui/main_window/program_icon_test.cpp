// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon as the build installs it: every size of the icon theme, drawn from the SVG.

#include "windows/program_icon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "tests/gui/support/window_harness.h"
#include "tests/support/test_program_folder.h"

namespace orvoca::test {
namespace {

TEST(ProgramIcon, HasEverySizeTheIconThemeExpectsFromTheProgramFolder) {
    application();  // pixmaps need the GUI application
    const char* folder = std::getenv("ORVOCA_PROGRAM_DIR");
    ASSERT_NE(folder, nullptr);
    const QIcon icon = programIcon(folder);
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
        // Drawn, not empty: the middle of the round icon is opaque.
        const QImage image = icon.pixmap(size).toImage();
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2 + size / 8)), 255) << size;
    }
    EXPECT_TRUE(programIcon(TestProgramFolder().path()).isNull());  // no icon files there
}

// The tray shows the same drawing while control is idle (its blink pictures are its own).
TEST(ProgramIcon, IsTheTraysIdlePicture) {
    application();
    const char* folder = std::getenv("ORVOCA_PROGRAM_DIR");
    ASSERT_NE(folder, nullptr);
    for (int size : {16, 32}) {
        const QImage drawn(QString::fromUtf8(folder) +
                           QStringLiteral("/icons/hicolor/%1x%1/apps/orvoca.png").arg(size));
        const QImage tray(QStringLiteral(":/windows/tray_normal_%1.png").arg(size));
        ASSERT_FALSE(drawn.isNull()) << size;
        EXPECT_EQ(tray.convertToFormat(QImage::Format_ARGB32),
                  drawn.convertToFormat(QImage::Format_ARGB32))
            << size << ": resources/icons/tray_normal_" << size
            << ".png is to be the build's render of orvoca.svg";
    }
}

}  // namespace
}  // namespace orvoca::test

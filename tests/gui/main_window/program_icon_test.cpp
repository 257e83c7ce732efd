// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon as the build installs it: every size of the icon theme, drawn from the SVG.

#include "shell/program_icon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "tests/support/test_program_folder.h"

namespace orvoca::test {
namespace {

TEST(ProgramIcon, HasEverySizeTheIconThemeExpectsFromTheProgramFolder) {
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

}  // namespace
}  // namespace orvoca::test

// SPDX-License-Identifier: GPL-3.0-or-later
// "说明": the help text file as it is at each opening.

#include <QPlainTextEdit>

#include "platform/linux/qt/qt_text.h"
#include "platform/text.h"
#include "platform/widget_names.h"
#include "tests/gui/editor_aids/aids_fixture.h"

namespace ui = orvoca::widget_names::help_text;

namespace orvoca::test {
namespace {

using HelpTextTest = AidsFixture;

// Opens the help window three times, first without a file and then with two successive contents,
// and compares what each opening shows.
TEST_F(HelpTextTest, ShowsTheFilesCurrentContentAtEachOpening) {
    const auto read = [this] {
        QString shown;
        whenModal("说明", [&shown](QWidget& help) {
            shown = child<QPlainTextEdit>(help, ui::kText)->toPlainText();
            click(help, ui::kClose);
        });
        // Returns after the handler set up above has closed the window, so shown is filled by
        // then.
        aids.openHelpText(&owner);
        return shown;
    };
    EXPECT_EQ(read(), QString());  // no file yet

    const auto file = folder.path() / "help" / "shuoming.txt";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(writeDataTextFile(file, "第一行\n第二行：key_^c\n"));
    // The final line break of the file does not appear in the window.
    EXPECT_EQ(read(), q("第一行\n第二行：key_^c"));
    ASSERT_TRUE(writeDataTextFile(file, "改过了\n"));
    EXPECT_EQ(read(), q("改过了"));
}

}  // namespace
}  // namespace orvoca::test

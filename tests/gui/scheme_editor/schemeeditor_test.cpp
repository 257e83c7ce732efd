// SPDX-License-Identifier: GPL-3.0-or-later
// schemeeditor on a temporary program folder: its command line, the editor window over the named
// scheme, and an entry added there that schemetool then lists.

#include <QComboBox>
#include <QProcess>
#include <QTabWidget>
#include <QTreeWidget>

#include "apps/schemeeditor/scheme_editor_program.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/fake/recording_desktop_shell.h"
#include "platform/linux/qt/qt_text.h"
#include "platform/widget_names.h"
#include "tests/gui/editor_aids/aids_fixture.h"

namespace ui = orvoca::widget_names::scheme_editor;

namespace orvoca::test {
namespace {

// Runs the scheme editor's program function inside the test process, over a temporary folder and
// with scripted dialogs and a fake clipboard, desktop and hyperlink. A test prepares schemes
// through a SchemeStore, tells whenModal what to do in the window of a given title, and then calls
// run, which comes back once that callback has closed the window. Results are read from the
// recorded messages, from values captured in the callback, or from schemetool, a separate process
// working on the same folder. Commands given to the built-in runner have no effect here.
class NoBuiltInCommands final : public BuiltInRunner {
public:
    void runBuiltIn(const std::string&) override {}
};

class SchemeEditorProgramTest : public ::testing::Test {
protected:
    // Qt needs its application object before a widget can be made, so this comes ahead of the test
    // body.
    SchemeEditorProgramTest() { application(); }

    int run(const std::vector<std::string>& arguments) {
        return runSchemeEditor(
            arguments, DataPaths(folder.path()),
            {clipboard, desktop, hyperlink, dialogs,
             [](const AutomationBinding&) { return std::make_unique<NoBuiltInCommands>(); }});
    }
    void createScheme(const std::string& code, const std::string& name) {
        // The store is a local, so it is destroyed before the editor works on the same folder.
        SchemeStore store{DataPaths(folder.path())};
        ASSERT_TRUE(store.createScheme(code, name));
    }
    // schemetool's listing of a scheme of the folder.
    std::string schemetoolShow(const std::string& code, const std::string& name) {
        QProcess tool;
        // ORVOCA_PROGRAM_DIR has to name the folder that holds schemetool. The arguments go as a
        // list, so no name needs quoting.
        tool.start(
            QString::fromUtf8(std::getenv("ORVOCA_PROGRAM_DIR")) + QStringLiteral("/schemetool"),
            {QStringLiteral("--folder"), QString::fromStdString(folder.path().string()),
             QStringLiteral("show"), q(code), q(name)});
        // Waits up to 30 seconds for the tool to end, so that the output read next is complete.
        EXPECT_TRUE(tool.waitForFinished(30000));
        return tool.readAllStandardOutput().toStdString();
    }

    TestProgramFolder folder;
    ScriptedDialogs dialogs;
    MemoryClipboard clipboard;
    RecordingDesktopShell desktop;
    RecordingHyperlink hyperlink;
};

TEST_F(SchemeEditorProgramTest, WithoutExactlyTwoArgumentsItSaysHowToStartItAndEnds) {
    // None, one and three arguments: the editor takes exactly two, a language code and a scheme
    // name.
    for (const auto& arguments :
         std::vector<std::vector<std::string>>{{}, {"0"}, {"0", "a", "b"}}) {
        dialogs.shown.clear();
        EXPECT_EQ(run(arguments), 0);
        EXPECT_EQ(dialogs.messages(), std::vector<std::string>{kSchemeEditorUsage});
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(SchemeEditorProgramTest, AnEntryAddedInTheWindowIsInTheSchemeFileWhenItCloses) {
    createScheme("0", "常用命令");
    std::vector<std::string> titles;
    whenModal("当前方案为：常用命令", [&](QWidget& editor) {
        setField(editor, "语音文字", "打开网页");
        // The address field belongs to the second tab; the listing below shows the entry's kind as
        // 浏览网页.
        child<QTabWidget>(editor, "选择夹1")->setCurrentIndex(1);
        setField(editor, "网页", "http://www.example.org/");
        click(editor, ui::kAdd);
        editor.close();
    });
    EXPECT_EQ(run({"0", "常用命令"}), 0);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(schemetoolShow("0", "常用命令"), "打开网页\t浏览网页\thttp://www.example.org/\n");
}

// The client area, what Qt calls the window's height: the frame is the window manager's.
TEST_F(SchemeEditorProgramTest, TheWindowOfAnOpenedSchemeIs431PixelsHighInside) {
    createScheme("0", "常用命令");
    int height = 0;
    whenModal("当前方案为：常用命令", [&](QWidget& editor) {
        height = editor.height();
        editor.close();
    });
    EXPECT_EQ(run({"0", "常用命令"}), 0);
    EXPECT_EQ(height, 431);
}

TEST_F(SchemeEditorProgramTest, ASchemeThatCannotBeOpenedIsSaidAndTheWindowOpensEmpty) {
    for (const auto& [code, name] : std::vector<std::pair<std::string, std::string>>{
             {"0", "没有这个"}, {"0", "../fangan/0/x"}, {"..", "x"}, {"0", ""}}) {
        dialogs.shown.clear();
        // No list can have -1 rows, so a callback that did not run cannot pass for an empty list.
        int rows = -1;
        whenModal("系统设置", [&rows](QWidget& editor) {
            rows = child<QTreeWidget>(editor, ui::kEntryList)->topLevelItemCount();
            editor.close();
        });
        EXPECT_EQ(run({code, name}), 0);
        EXPECT_EQ(rows, 0) << name;
        ASSERT_EQ(dialogs.messages().size(), 1U) << name;
        EXPECT_NE(dialogs.messages().front().find("打不开"), std::string::npos);
    }
    // SQLite by default creates a database that is missing when it is opened; a failed open must
    // not leave such a file behind.
    EXPECT_FALSE(
        std::filesystem::exists(folder.path() / "fangan" / "0" / utf8Path("没有这个.fga")));
}

}  // namespace
}  // namespace orvoca::test

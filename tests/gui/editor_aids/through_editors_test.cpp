// SPDX-License-Identifier: GPL-3.0-or-later
// The helper windows as the two editors open them: the soft keyboard writes into each editor's
// own key field, a chosen website fills each editor's web field (and the scheme editor's voice
// text while it adds), and both show the help text.

#include <QPlainTextEdit>
#include <QTreeWidget>

#include "editor/batch_editor_window.h"
#include "editor/scheme_editor_window.h"
#include "platform/linux/qt/qt_text.h"
#include "platform/text.h"
#include "platform/widget_names.h"
#include "schemes/site_list.h"
#include "tests/gui/editor_aids/aids_fixture.h"

namespace orvoca::test {
namespace {

// Builds both editors over one program folder and lets them open the real helper windows. The
// scheme editor is created first and passed to the batch editor. typeWithKeyboard and chooseSite
// set up a handler for the coming modal window and then press the editor's button, which opens the
// window; the handler acts and closes it. The tests read the fields of both editors afterwards, so
// a result that went to the wrong editor shows.
class ThroughEditorsTest : public AidsFixture {
protected:
    ThroughEditorsTest() {
        // The scheme has to exist and be loaded before an editor is opened on it.
        h.createScheme("0", "测试");
        h.loadChinese("测试");
        schemeEditor = std::make_unique<SchemeEditorWindow>(
            SchemeEditorServices{h.store, h.dispatcher, dialogs, aids, {}},
            EditedScheme{"0", "测试", "编辑方案"}, &h.window);
        schemeEditor->show();
        batchEditor = std::make_unique<BatchEditorWindow>(
            BatchEditorServices{DataPaths(folder.path()), dialogs, aids, {}},
            std::filesystem::path(), schemeEditor.get());
        batchEditor->show();
    }
    // The batch editor goes first because it was created over the scheme editor. A Qt parent
    // deletes its children, and the pointer held here would then delete the batch editor a second
    // time.
    ~ThroughEditorsTest() override {
        batchEditor.reset();
        schemeEditor.reset();
    }

    // Opens the soft keyboard with the editor's button and clicks keys by caption.
    static void typeWithKeyboard(const QWidget& editor, const char* button,
                                 const std::vector<std::string>& captions) {
        // The captions are copied into the handler, which runs later from a timer.
        whenModal("软键盘", [captions](QWidget& keyboard) {
            for (const auto& caption : captions) {
                for (auto* b : keyboard.findChildren<QPushButton*>()) {
                    if (b->text() != q(caption)) continue;
                    QTest::mouseClick(b, Qt::LeftButton);
                    // Clicks the first button with the caption and no further one.
                    break;
                }
            }
            keyboard.close();
        });
        press(editor, button);
    }
    // Opens the website list with the editor's button and chooses the row.
    static void chooseSite(const QWidget& editor, const char* button, int row) {
        whenModal("推荐网站列表：", [row](QWidget& list) {
            auto* view = child<QTreeWidget>(list, widget_names::website_list::kSites);
            // The choose button takes the current row, so the row is selected before the click.
            // Rows count from 0.
            view->setCurrentItem(view->topLevelItem(row));
            click(list, widget_names::website_list::kChoose);
        });
        press(editor, button);
    }

    std::unique_ptr<SchemeEditorWindow> schemeEditor;
    std::unique_ptr<BatchEditorWindow> batchEditor;
};

TEST_F(ThroughEditorsTest, EachEditorsKeyboardComposesInItsOwnKeyField) {
    typeWithKeyboard(*schemeEditor, widget_names::scheme_editor::kSoftKeyboard, {"Ctrl+"});
    // Typed between two openings of the keyboard: "^" from the first, then "c", then {ENTER} from
    // the second make ^c{ENTER}.
    child<QLineEdit>(*schemeEditor, "模拟键盘")->insert(QStringLiteral("c"));
    typeWithKeyboard(*schemeEditor, widget_names::scheme_editor::kSoftKeyboard, {"回车键"});
    typeWithKeyboard(*batchEditor, widget_names::batch_editor::kSoftKeyboard,
                     {"按住Alt", "F4", "放开Alt"});

    // Comparing both fields whole shows that neither keyboard added anything to the other editor's
    // field.
    EXPECT_EQ(field(*schemeEditor, "模拟键盘"), "^c{ENTER}");
    EXPECT_EQ(field(*batchEditor, "模拟键盘"), "{ALTDOWN}{F4}{ALTUP}");
}

TEST_F(ThroughEditorsTest, AChosenWebsiteFillsTheWebFieldOfTheEditorThatAsked) {
    // The list is filled before it is opened, and its rows follow the order of adding: the first
    // site is row 0, the second row 1.
    const SiteList sites(folder.path() / "site.ini");
    ASSERT_EQ(sites.add("百度", "http://www.baidu.com"), SiteWrite::Written);
    ASSERT_EQ(sites.add("新浪网", "http://www.sina.com.cn"), SiteWrite::Written);

    chooseSite(*schemeEditor, widget_names::scheme_editor::kWebsites, 0);
    EXPECT_EQ(field(*schemeEditor, "网页"), "http://www.baidu.com");
    // The scheme editor also takes the site's name as its voice text, while the batch editor gets
    // the address alone.
    EXPECT_EQ(field(*schemeEditor, "语音文字"), "百度");

    chooseSite(*batchEditor, widget_names::batch_editor::kWebsites, 1);
    EXPECT_EQ(field(*batchEditor, "网页"), "http://www.sina.com.cn");
    // The scheme editor's address must survive the choice made from the batch editor.
    EXPECT_EQ(field(*schemeEditor, "网页"), "http://www.baidu.com");
}

TEST_F(ThroughEditorsTest, BothEditorsShowTheHelpText) {
    const auto file = folder.path() / "help" / "shuoming.txt";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(writeDataTextFile(file, "命令说明\n"));
    // Pairs each editor with its own button name, since the two windows define theirs separately.
    for (const auto& [editor, button] : std::vector<std::pair<QWidget*, const char*>>{
             {schemeEditor.get(), widget_names::scheme_editor::kBuiltInHelp},
             {batchEditor.get(), widget_names::batch_editor::kBuiltInHelp}}) {
        QString shown;
        whenModal("说明", [&shown](QWidget& help) {
            shown = child<QPlainTextEdit>(help, widget_names::help_text::kText)->toPlainText();
            click(help, widget_names::help_text::kClose);
        });
        // The press returns once the handler has closed the help window, so the text can be
        // compared right after it.
        press(*editor, button);
        EXPECT_EQ(shown, q("命令说明")) << button;
    }
}

}  // namespace
}  // namespace orvoca::test

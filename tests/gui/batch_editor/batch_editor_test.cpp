// SPDX-License-Identifier: GPL-3.0-or-later
// The batch file editor "批处理文件编辑" on a temporary program folder: the add buttons insert
// their lines at the caret without touching the clipboard; files open in either encoding and
// save as code page 936 with CR LF; unsaved text is not dropped without asking.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>
#include <fstream>
#include <iterator>
#include <memory>

#include "editor/batch_editor_window.h"
#include "platform/linux/qt/qt_text.h"
#include "platform/text.h"
#include "platform/widget_names.h"
#include "tests/gui/support/recording_editor_aids.h"
#include "tests/gui/support/widget_lookup.h"
#include "tests/gui/support/window_harness.h"
#include "windows/qt_dialogs.h"

namespace ui = orvoca::widget_names::batch_editor;

namespace orvoca::test {
namespace {

// Drives the editor window through its widgets on a temporary folder, with scripted dialogs that
// supply answers and record what was shown. A test opens a window with open(), fills fields or the
// text area, presses buttons by name, then compares the text, the stored bytes, the messages and
// the names passed to the callback. The dialogs, the aids and the list of names belong to the
// fixture and are shared by the windows of one test. For that reason h.dialogs is reset before a
// step whose messages are to be read on their own.
const std::string kUsersClipboard = "用户自己的剪贴板";
const QString kOwnFormat = QStringLiteral("application/x-orvoca-test-picture");

class BatchEditorTest : public ::testing::Test {
protected:
    // Text and a picture-like format of its own: putting text back would lose the second.
    void SetUp() override {
        // Has no parent and is not deleted here, because setMimeData hands its ownership to the
        // clipboard.
        auto* held = new QMimeData;
        held->setText(q(kUsersClipboard));
        held->setData(kOwnFormat, QByteArray("\x89PNG", 4));
        QGuiApplication::clipboard()->setMimeData(held);
    }

    // With the default empty path the editor starts without a current file, so its first save has
    // to ask for a name. The callback captures the fixture, which must therefore outlive the
    // window; the tests hold the window in a local variable.
    std::unique_ptr<BatchEditorWindow> open(const std::filesystem::path& file = {}) {
        auto window = std::make_unique<BatchEditorWindow>(
            BatchEditorServices{DataPaths(h.folder.path()), h.dialogs, aids,
                                [this](const std::string& name) { reported.push_back(name); }},
            file);
        // Later checks use isVisible and the keyboard focus, which a window that was never shown
        // cannot have.
        window->show();
        return window;
    }
    std::filesystem::path batchFolder() const { return DataPaths(h.folder.path()).batchFolder(); }
    // Resolves a bare name with the program's own path rules: 两步 becomes the file that the tests
    // write as bat/两步.
    std::filesystem::path batchFile(const std::string& name) const {
        return DataPaths(h.folder.path()).batchFile(name);
    }
    static QPlainTextEdit* area(const QWidget& w) { return child<QPlainTextEdit>(w, ui::kText); }
    // As typed: replaces the whole text and leaves it unsaved.
    static void typeText(const QWidget& w, const QString& text) {
        // Inserting over the selection counts as an edit, so Qt marks the document modified.
        // setPlainText would start the content anew with that mark off.
        area(w)->selectAll();
        area(w)->insertPlainText(text);
    }
    // toPlainText ends lines with a single LF, so expected texts contain no CR even when the file
    // has CR LF.
    static std::string areaText(const QWidget& w) { return area(w)->toPlainText().toStdString(); }
    // Binary mode keeps the line ends as stored. A file that cannot be opened gives an empty
    // string, the same as an empty file.
    static std::string bytesOf(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The clipboard's text, or a note when its other content is gone.
    static std::string clipboardText() {
        const QMimeData* held = QGuiApplication::clipboard()->mimeData();
        // Checked before the text: code that saved the text and set it again would restore the
        // words but drop this format.
        if (held == nullptr || !held->hasFormat(kOwnFormat)) return "<other content lost>";
        return held->text().toStdString();
    }

    WindowHarness h;
    RecordingEditorAids aids;
    // Names in the order the editor reported them, so back() is the latest.
    std::vector<std::string> reported;
};

TEST_F(BatchEditorTest, EachAddButtonInsertsItsPrefixedLineAndLeavesTheClipboardAlone) {
    auto w = open();
    EXPECT_EQ(w->windowTitle().toStdString(), "批处理文件编辑");
    auto* builtIns = child<QComboBox>(*w, ui::kBuiltInList);
    // The built-in case below selects entry 0, so the list must be filled before the test goes on.
    ASSERT_EQ(builtIns->count(), 32);
    EXPECT_EQ(builtIns->findText(QStringLiteral("上网")), -1);
    struct Case {
        const char* field;  // nullptr: the built-in list
        std::string value;
        const char* button;
        std::string line;
    };
    // A line is the prefix plus the value: key_ and ^s give key_^s. The mouse case leaves both
    // coordinates empty, and a space stands in for each one after its comma. The built-in case has
    // no field and takes the first list entry.
    const std::vector<Case> cases = {
        {"打开文件", "/usr/bin/gedit", ui::kAddFile, "exe_/usr/bin/gedit"},
        {"网页", "https://example.org/", ui::kAddWeb, "web_https://example.org/"},
        {"模拟键盘", "^s", ui::kAddKeys, "key_^s"},
        {"横坐标", "", ui::kAddMouse, "mou_l, , "},
        {nullptr, "", ui::kAddBuiltIn, "com_我的电脑"},
        {"粘贴文字", "你好", ui::kAddPaste, "txt_你好"},
    };
    std::string expected;
    for (const Case& c : cases) {
        if (c.field != nullptr)
            setField(*w, c.field, c.value);
        else
            builtIns->setCurrentIndex(0);
        press(*w, c.button);
        // The text accumulates over the presses, and comparing it whole also catches a line that
        // landed in the wrong place or damaged an earlier one.
        expected += c.line + "\n\n";
        EXPECT_EQ(areaText(*w), expected) << c.button;
        EXPECT_EQ(clipboardText(), kUsersClipboard) << c.button;
    }
    // The other rows keep their fields; the mouse row empties its coordinates.
    EXPECT_EQ(field(*w, "模拟键盘"), "^s");
    EXPECT_EQ(field(*w, "横坐标"), "");
    EXPECT_EQ(field(*w, "纵坐标"), "");

    // Switches the letter from l to r. With 30 and 40 filled in, the numbers follow their commas
    // directly: mou_r,30,40.
    child<QRadioButton>(*w, "鼠标右键")->setChecked(true);
    setField(*w, "横坐标", "30");
    setField(*w, "纵坐标", "40");
    press(*w, ui::kAddMouse);
    expected += "mou_r,30,40\n\n";
    EXPECT_EQ(areaText(*w), expected);

    // An empty field inserts nothing and says what is missing.
    h.dialogs = ScriptedDialogs{};
    // The mouse row is left out because it inserts a line even when its coordinates are empty.
    for (const auto& [name, button] :
         {std::pair{"打开文件", ui::kAddFile}, std::pair{"网页", ui::kAddWeb},
          std::pair{"模拟键盘", ui::kAddKeys}, std::pair{"粘贴文字", ui::kAddPaste}}) {
        setField(*w, name, "");
        press(*w, button);
    }
    // Index -1 is how a QComboBox has no current entry.
    builtIns->setCurrentIndex(-1);
    press(*w, ui::kAddBuiltIn);
    EXPECT_EQ(areaText(*w), expected);
    // One message per press, in the order of the presses: four fields, then the list.
    EXPECT_EQ(
        h.dialogs.messages(),
        (std::vector<std::string>{
            "执行命令为空：请输入要打开的文件或程序。", "执行命令为空：请输入要打开的网页地址。",
            "执行命令为空：请输入要模拟的按键。", "执行命令为空：请输入要粘贴的文字。",
            "执行命令为空：请从列表中选择一条内置命令。"}));
    EXPECT_EQ(clipboardText(), kUsersClipboard);
}

TEST_F(BatchEditorTest, TheLineGoesExactlyToTheCaretAndReplacesTheSelection) {
    auto w = open();
    area(*w)->setPlainText(QStringLiteral("key_abc\nkey_def"));
    QTextCursor caret = area(*w)->textCursor();
    // Positions count from 0 between characters, so 5 lies after "key_a". The new line and its
    // empty line go there, and "bc" is pushed behind them.
    caret.setPosition(5);
    // textCursor() returns a copy; moving it has no effect on the editor until it is set back.
    area(*w)->setTextCursor(caret);
    setField(*w, "模拟键盘", "x");
    press(*w, ui::kAddKeys);
    EXPECT_EQ(areaText(*w), "key_akey_x\n\nbc\nkey_def");
    // The text area should have the focus again after the press. A missing focus is accepted when
    // the application has no focus object at all.
    EXPECT_TRUE(area(*w)->hasFocus() || QGuiApplication::focusObject() == nullptr);

    caret = area(*w)->textCursor();
    caret.setPosition(0);
    // The anchor stays at 0 while the position moves to 10, which selects "key_akey_x". The
    // replacement brings two line breaks and the two after the selection remain, hence four in a
    // row.
    caret.setPosition(10, QTextCursor::KeepAnchor);
    area(*w)->setTextCursor(caret);
    setField(*w, "模拟键盘", "y");
    press(*w, ui::kAddKeys);
    EXPECT_EQ(areaText(*w), "key_y\n\n\n\nbc\nkey_def");
}

TEST_F(BatchEditorTest, OpenReadsCodePage936OrUtf8AndReportsTheBareName) {
    h.folder.writeFile(utf8Path("bat/旧文件"), *toCodePage936("key_^a\r\ntxt_中文\r\n"));
    // UTF-8 with a byte order mark and bare LF. The mark must not show up in the text. The escape
    // \xBF ends before k because k is no hex digit; a text starting with a to f would be drawn
    // into it.
    h.folder.writeFile(utf8Path("bat/新文件"), "\xEF\xBB\xBFkey_^b\ntxt_汉字\n");
    for (const auto& [name, text] :
         {std::pair{"旧文件", "key_^a\ntxt_中文\n"}, std::pair{"新文件", "key_^b\ntxt_汉字\n"}}) {
        auto w = open();
        h.dialogs = ScriptedDialogs{};
        // Queues the path that the open dialog will return when the button is pressed.
        h.dialogs.texts.push_back(batchFile(name).string());
        press(*w, ui::kOpen);
        ASSERT_EQ(h.dialogs.shown.front().kind, "open");
        // For an open dialog the recorded text is the folder it starts in.
        EXPECT_EQ(std::filesystem::path(h.dialogs.shown.front().text), batchFolder());
        EXPECT_EQ(qtFileFilter(h.dialogs.shown.front().filter).toStdString(), "方案文件 (*)");
        EXPECT_EQ(areaText(*w), text);
        EXPECT_EQ(w->currentBatchPath(), batchFile(name));
        EXPECT_EQ(reported.back(), name);
        EXPECT_EQ(clipboardText(), kUsersClipboard);
    }
    // Opening with a name whose file is missing starts an empty text.
    auto fresh = open(batchFile("还没有"));
    EXPECT_EQ(areaText(*fresh), "");
    EXPECT_EQ(fresh->currentBatchPath(), batchFile("还没有"));
}

TEST_F(BatchEditorTest, SaveWritesCodePage936WithCrLfAndReportsTheName) {
    h.folder.writeFile(utf8Path("bat/两步"), "key_a\r\n");
    auto w = open(batchFile("两步"));
    area(*w)->setPlainText(QStringLiteral("txt_中文\nkey_b\n"));
    press(*w, ui::kSave);
    // Each LF of the text area becomes CR LF, and 中文 is stored in code page 936 rather than UTF-8.
    EXPECT_EQ(bytesOf(batchFile("两步")), *toCodePage936("txt_中文\r\nkey_b\r\n"));
    EXPECT_EQ(h.dialogs.messages(), std::vector<std::string>{"批处理文件已经保存成功！"});
    // Comparing the whole list shows that one save reports exactly one name.
    EXPECT_EQ(reported, std::vector<std::string>{"两步"});
}

TEST_F(BatchEditorTest, ANewFileAsksForANameUntilItIsAUsableOne) {
    h.folder.writeFile(utf8Path("bat/已有"), "old");
    auto w = open();
    area(*w)->setPlainText(QStringLiteral("key_a"));
    // One answer per prompt: the empty name and the two with separators each bring a message and
    // another prompt, and nullopt, a cancelled box, ends the asking.
    h.dialogs.texts = {"", "../外面", "a/b", std::nullopt};
    press(*w, ui::kSave);
    EXPECT_EQ(h.dialogs.messages(),
              (std::vector<std::string>{"批处理文件名不能为空！",
                                        "批处理文件名不能包含 “/”、“\\” 或 “..”，请重新输入！",
                                        "批处理文件名不能包含 “/”、“\\” 或 “..”，请重新输入！"}));
    ASSERT_FALSE(h.dialogs.shown.empty());
    EXPECT_EQ(h.dialogs.shown.front().text, "当前文件名为空，请输入批处理文件的文件名：");
    EXPECT_EQ(h.dialogs.shown.front().title, "输入文件名：");
    EXPECT_EQ(h.dialogs.lastProposed, "新批处理文件");
    // Cancelling leaves the window as it was: nothing is reported and it still has no current
    // file.
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(w->currentBatchPath().empty());
    // Taken from the batch folder, "../外面" would land here, one level up.
    EXPECT_FALSE(std::filesystem::exists(h.folder.path() / utf8Path("外面")));

    // An existing name is overwritten without a question; an extension is kept as typed.
    for (const std::string name : {"已有", "带扩展名.txt"}) {
        // A new window for each name, because a saved one has a current path and would not ask
        // again.
        auto fresh = open();
        area(*fresh)->setPlainText(QStringLiteral("key_z"));
        h.dialogs = ScriptedDialogs{};
        h.dialogs.texts = {name};
        press(*fresh, ui::kSave);
        EXPECT_EQ(bytesOf(batchFile(name)), "key_z");
        EXPECT_EQ(reported.back(), name);
        EXPECT_EQ(fresh->currentBatchPath(), batchFile(name));
        EXPECT_EQ(h.dialogs.messages(), std::vector<std::string>{"批处理文件已经保存成功！"});
    }
}

TEST_F(BatchEditorTest, AMissingBatchFolderIsMadeAndAnUnwritableOneIsReported) {
    std::filesystem::remove_all(batchFolder());
    auto w = open(batchFile("新的"));
    area(*w)->setPlainText(QStringLiteral("key_a"));
    press(*w, ui::kSave);
    EXPECT_EQ(bytesOf(batchFile("新的")), "key_a");

    // A file where the folder should be: nothing can be written there.
    std::filesystem::remove_all(batchFolder());
    h.folder.writeFile("bat", "not a folder");
    // The first save has already reported its name, which would hide whether the failing one
    // reports too.
    reported.clear();
    h.dialogs = ScriptedDialogs{};
    // The save above left the text unmodified, so it is edited again to have something to lose.
    typeText(*w, QStringLiteral("key_b"));
    press(*w, ui::kSave);
    ASSERT_EQ(h.dialogs.messages().size(), 1u);
    EXPECT_NE(h.dialogs.messages()[0].find("无法写入，没有保存！"), std::string::npos);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(bytesOf(h.folder.path() / "bat"), "not a folder");

    // The text is still unsaved, so closing asks.
    h.dialogs = ScriptedDialogs{};
    h.dialogs.answers = {MessageAnswer::Cancel};
    // Had the failed save marked the text as saved, this would close the window without a
    // question.
    w->close();
    EXPECT_TRUE(w->isVisible());
}

TEST_F(BatchEditorTest, UnsavedTextIsNotDroppedWithoutAsking) {
    h.folder.writeFile(utf8Path("bat/两步"), "key_a\r\n");
    struct Case {
        MessageAnswer answer;
        bool stillOpen;
        std::string fileAfter;
    };
    // Yes comes last because it changes the file that the other cases expect untouched. There
    // key_b and its empty line follow key_a, and each LF is stored as CR LF.
    for (const Case& c : {Case{MessageAnswer::Cancel, true, "key_a\r\n"},
                          Case{MessageAnswer::No, false, "key_a\r\n"},
                          Case{MessageAnswer::Yes, false, "key_a\r\nkey_b\r\n\r\n"}}) {
        auto w = open(batchFile("两步"));
        QTextCursor end = area(*w)->textCursor();
        // The add button inserts at the caret, so the caret has to stand after key_a for key_b to
        // follow it.
        end.movePosition(QTextCursor::End);
        area(*w)->setTextCursor(end);
        setField(*w, "模拟键盘", "b");
        press(*w, ui::kAddKeys);
        // Cleared after the insert, so that the first recorded box is the one that closing brings
        // up.
        h.dialogs = ScriptedDialogs{};
        h.dialogs.answers = {c.answer};
        w->close();
        ASSERT_FALSE(h.dialogs.shown.empty());
        EXPECT_EQ(h.dialogs.shown.front().text, "批处理文件的内容已经修改，是否保存？");
        EXPECT_EQ(h.dialogs.shown.front().buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(w->isVisible(), c.stillOpen);
        EXPECT_EQ(bytesOf(batchFile("两步")), c.fileAfter);
    }

    // Opening another file over unsaved text asks too; cancel keeps the text.
    h.folder.writeFile(utf8Path("bat/别的"), "key_c");
    auto w = open(batchFile("两步"));
    typeText(*w, QStringLiteral("未保存"));
    h.dialogs = ScriptedDialogs{};
    // The path is queued although Cancel should stop the opening: an editor that went on would
    // load this file and fail the text check.
    h.dialogs.texts = {batchFile("别的").string()};
    h.dialogs.answers = {MessageAnswer::Cancel};
    press(*w, ui::kOpen);
    EXPECT_EQ(areaText(*w), "未保存");
    EXPECT_EQ(w->currentBatchPath(), batchFile("两步"));

    // Nothing typed since the last open or save: closing asks nothing.
    auto clean = open(batchFile("两步"));
    h.dialogs = ScriptedDialogs{};
    clean->close();
    EXPECT_TRUE(h.dialogs.shown.empty());
    EXPECT_FALSE(clean->isVisible());
}

TEST_F(BatchEditorTest, TheHelperButtonsReachTheAidsAndFillTheirRows) {
    auto w = open();
    h.dialogs.texts.push_back("/usr/bin/xterm");
    press(*w, ui::kBrowseFile);
    EXPECT_EQ(field(*w, "打开文件"), "/usr/bin/xterm");
    aids.website = WebsiteChoice{"新闻", "https://news.example.org/"};
    press(*w, ui::kWebsites);
    EXPECT_EQ(field(*w, "网页"), "https://news.example.org/");
    press(*w, ui::kSoftKeyboard);
    // The recorded name identifies the field that the keyboard was asked to write into.
    EXPECT_EQ(aids.keyTargetName, "模拟键盘");
    press(*w, ui::kBuiltInHelp);
    press(*w, ui::kMonitor);
    // Browsing is missing here because it goes through the dialog service and not through the
    // aids.
    EXPECT_EQ(aids.calls,
              (std::vector<std::string>{"website", "softKeyboard", "helpText", "windowInfoTool"}));
    EXPECT_EQ(aids.hidden, std::vector<QWidget*>{w.get()});
    press(*w, ui::kPasteHelp);
    // The whole list is compared, so the other helper buttons must have shown no message of their
    // own.
    EXPECT_EQ(h.dialogs.messages(),
              std::vector<std::string>{
                  "本命令实际上是将文本以 “ 复制->粘贴 ” 的方式复制到当前的窗口或控件中，\n"
                  "所以，对于不支持粘贴操作的窗口或控件将不起作用！"});
}

}  // namespace
}  // namespace orvoca::test

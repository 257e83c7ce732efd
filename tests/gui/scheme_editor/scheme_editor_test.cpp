// SPDX-License-Identifier: GPL-3.0-or-later
// The scheme editor window over a real scheme file, driven by control name: adding, changing,
// deleting and trying entries, its messages, and the recognizer's phrase list following it.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "core/mouse_grid.h"
#include "editor/batch_editor_window.h"
#include "editor/scheme_editor_window.h"
#include "platform/text.h"
#include "platform/widget_names.h"
#include "tests/gui/support/modal_windows.h"
#include "tests/gui/support/recording_editor_aids.h"
#include "tests/gui/support/widget_lookup.h"
#include "tests/gui/support/window_harness.h"
#include "windows/qt_dialogs.h"

namespace orvoca::test {
namespace {

using Row = std::vector<std::string>;

// The values double as tab indices: showPage passes them to setCurrentIndex and tests compare
// currentIndex() with them. Their order must therefore match the tab order, FilePage being 0 and
// BatchPage 6; the caption list in the first test pins that order down.
enum Page { FilePage, WebPage, KeysPage, MousePage, PastePage, BuiltInPage, BatchPage };

// Each test gets a new harness and new recording aids. The usual course is to open a window, fill
// and press its controls by name, then compare two sides separately: the store through stored()
// and the visible list through rows().
class SchemeEditorTest : public ::testing::Test {
protected:
    // Tests count on these two entries being rows 0 and 1, so whatever a test appends to the store
    // starts at row 2.
    void SetUp() override {
        h.createScheme("0", "测试", {{"打开文件", "exe_/usr/bin/true"}, {"全部选中", "key_^a"}});
        h.loadChinese("测试");
    }

    // Builds the window on the harness's store, so a scheme change made before this call decides
    // what the list shows. The language code is passed on separately and is not taken from the
    // open scheme. The last EditedScheme text is the title shown when no scheme is open. The
    // window has h.window as its Qt parent but belongs to the returned pointer, which a test drops
    // before the fixture goes.
    std::unique_ptr<SchemeEditorWindow> open(const std::string& languageCode = "0") {
        auto window = std::make_unique<SchemeEditorWindow>(
            SchemeEditorServices{h.store, h.dispatcher, h.dialogs, aids,
                                 [this] { h.control.refreshPhraseList(); }},
            EditedScheme{languageCode, "测试", "编辑方案"}, &h.window);
        window->show();
        return window;
    }
    // An English scheme instead of the Chinese one.
    void openEnglishScheme(const std::vector<CommandEntry>& entries) {
        // The scheme is opened directly in the store and takes the place of the one from SetUp, so
        // later calls to stored() read the English entries.
        h.createScheme("1", "english", entries);
        h.store.openScheme(h.store.paths().schemeFile("1", "english"));
    }

    static QTreeWidget* list(const QWidget& w) {
        return child<QTreeWidget>(w, widget_names::scheme_editor::kEntryList);
    }
    static std::vector<Row> rows(const QWidget& w) {
        std::vector<Row> result;
        for (int i = 0; i < list(w)->topLevelItemCount(); ++i) {
            const auto* item = list(w)->topLevelItem(i);
            result.push_back({item->text(0).toStdString(), item->text(1).toStdString(),
                              item->text(2).toStdString()});
        }
        return result;
    }
    // Clearing first means an empty index list leaves no row selected, which the delete test uses.
    // Each index must name an existing row, because topLevelItem returns null beyond the end.
    static void select(const QWidget& w, const std::vector<int>& indices) {
        list(w)->clearSelection();
        for (int i : indices) list(w)->topLevelItem(i)->setSelected(true);
    }
    // Switching pages has side effects: arriving at the batch page can overwrite its name field
    // with the voice text. Tests therefore show the page first and fill its field afterwards.
    // Asking for the page already shown is no change to Qt, so nothing is proposed then.
    static void showPage(const QWidget& w, Page page) {
        child<QTabWidget>(w, "选择夹1")->setCurrentIndex(page);
    }
    static std::string caption(const QWidget& w, const char* button) {
        return child<QAbstractButton>(w, button)->text().toStdString();
    }
    std::vector<CommandEntry> stored() { return h.store.entries(); }
    // The name is used exactly as given, with no extension added, under the folder where the batch
    // page looks for its files.
    void writeBatch(const std::string& name) {
        h.folder.writeFile(utf8Path("bat/" + name), "key_a\r\n");
    }

    // Windows from open() work on this harness's store, dispatcher and dialogs. They are locals of
    // a test body, so they are destroyed before these members are.
    WindowHarness h;
    RecordingEditorAids aids;
};

TEST_F(SchemeEditorTest, OpensWithTheSchemeRowsInFileOrderAndInAddingMode) {
    // The prefix xyz belongs to no known command type. Such a row must still be listed, with an
    // empty type column and the text after the underscore as its command.
    h.store.appendEntry("未知命令", "xyz_1");
    auto w = open();
    EXPECT_EQ(w->windowTitle().toStdString(), "当前方案为：测试");
    auto* header = list(*w)->headerItem();
    EXPECT_EQ((Row{header->text(0).toStdString(), header->text(1).toStdString(),
                   header->text(2).toStdString()}),
              (Row{"语音文字", "命令类型", "执行命令"}));
    EXPECT_EQ(rows(*w), (std::vector<Row>{{"打开文件", "打开文件", "/usr/bin/true"},
                                          {"全部选中", "模拟键盘", "^a"},
                                          {"未知命令", "", "1"}}));
    // One button serves two modes: it reads as Add here and as Cancel while an entry is being
    // changed. Its caption is how these tests tell which mode the window is in.
    EXPECT_EQ(caption(*w, widget_names::scheme_editor::kAdd), "添  加");
    EXPECT_FALSE(child<QPushButton>(*w, widget_names::scheme_editor::kSaveChanges)->isVisible());
    EXPECT_TRUE(child<QLineEdit>(*w, "语音文字")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(*w, "保证显示")->isChecked());
    EXPECT_EQ(child<QTabWidget>(*w, "选择夹1")->currentIndex(), 0);
    EXPECT_TRUE(child<QRadioButton>(*w, "鼠标左键")->isChecked());
    auto* pages = child<QTabWidget>(*w, "选择夹1");
    std::vector<std::string> pageCaptions;
    for (int i = 0; i < pages->count(); ++i)
        pageCaptions.push_back(pages->tabText(i).toStdString());
    EXPECT_EQ(pageCaptions,
              (std::vector<std::string>{"打开文件", "浏览网页", "模拟键盘", "模拟鼠标", "粘贴文字",
                                        "内置命令", "批处理"}));
    auto* builtIns = child<QComboBox>(*w, widget_names::scheme_editor::kBuiltInList);
    // Asserted rather than expected, since the next line reads item 1 by index.
    ASSERT_EQ(builtIns->count(), 33);
    EXPECT_EQ(builtIns->itemText(1).toStdString(), "上网");
    // No built-in command is chosen at first. A later setCurrentIndex(0) is thus a real change of
    // selection, which the voice text proposal depends on.
    EXPECT_EQ(builtIns->currentText().toStdString(), "");
}

// The notes speak of this desktop and of the scheme's own characters.
TEST_F(SchemeEditorTest, TheNotesSayWhatThePagesDoHere) {
    openEnglishScheme({});
    // Both passes run over the same English scheme, so the differing hint can come only from the
    // code given to open(). The two hints state one limit: 6 Chinese characters at two bytes each
    // are the same 12 bytes as 12 English characters.
    for (const auto& [code, widthHint] :
         {std::pair{"0", "为了保证系统的识别速度与准确率,此项最多输入6个汉字."},
          std::pair{"1", "为了保证系统的识别速度与准确率,此项最多输入12个英文字符."}}) {
        auto w = open(code);
        EXPECT_EQ(child<QLabel>(*w, widget_names::scheme_editor::kVoiceTextWidthHint)
                      ->text()
                      .toStdString(),
                  widthHint);
        EXPECT_EQ(child<QLabel>(*w, widget_names::scheme_editor::kFileNote)->text().toStdString(),
                  "支持桌面能打开的所有文件类型，效果如同在文件管理器里双击该文件。");
        EXPECT_EQ(child<QLabel>(*w, widget_names::scheme_editor::kWebNote)->text().toStdString(),
                  "用默认浏览器打开指定的网页或网络文件，如 htm、mp4、pdf 等");
        EXPECT_EQ(child<QLabel>(*w, widget_names::scheme_editor::kKeysNote)->text().toStdString(),
                  "支持所有字符和功能键，一些特殊按键，请从“软键盘”选择。");
        // findChildren walks all descendants, so labels on tab pages that are not showing are
        // covered too.
        for (const QLabel* label : w->findChildren<QLabel*>()) {
            EXPECT_FALSE(label->text().contains(QStringLiteral("Windows")))
                << label->objectName().toStdString();
            EXPECT_FALSE(label->text().contains(QStringLiteral("IE")))
                << label->objectName().toStdString();
        }
    }
}

TEST_F(SchemeEditorTest, WithoutAnOpenSchemeTheListIsEmptyAndNothingCanChange) {
    // The scheme must be closed before the window is built; the title then falls back to the text
    // handed over in EditedScheme.
    h.store.closeScheme();
    auto w = open();
    EXPECT_EQ(w->windowTitle().toStdString(), "编辑方案");
    EXPECT_TRUE(rows(*w).empty());
    for (const char* button :
         {widget_names::scheme_editor::kAdd, widget_names::scheme_editor::kDelete,
          widget_names::scheme_editor::kChange})
        EXPECT_FALSE(child<QPushButton>(*w, button)->isEnabled()) << button;
}

TEST_F(SchemeEditorTest, EachPageAddsItsCommandAndKeepsTheFieldsButTheCoordinates) {
    // The file has to exist before the batch case runs, because adding a batch command is refused
    // when its file is missing.
    writeBatch("两步");
    struct Case {
        Page page;
        const char* field;
        std::string value;
        std::string command;
    };
    // The stored command is the page's prefix followed by the field's text. The mouse page is the
    // exception: an empty coordinate is written as one blank, so left button with two empty fields
    // gives "mou_l, , ".
    const std::vector<Case> cases = {
        {FilePage, "打开文件", "/usr/bin/gedit", "exe_/usr/bin/gedit"},
        {WebPage, "网页", "https://example.org/", "web_https://example.org/"},
        {KeysPage, "模拟键盘", "^s", "key_^s"},
        {MousePage, "横坐标", "", "mou_l, , "},
        {PastePage, "粘贴文字", "你好，世界", "txt_你好，世界"},
        {BatchPage, "批处理文件名", "两步", "bat_两步"},
    };
    // One window serves all cases, so what an add leaves in the fields carries over to the next.
    // The voice texts differ because a repeated one would be refused.
    auto w = open();
    const std::vector<std::string> voices = {"甲", "乙", "丙", "丁", "戊", "己"};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        setField(*w, "语音文字", voices[i]);
        showPage(*w, c.page);
        // This has to follow showPage. For the batch case, arriving at the page has just proposed
        // the voice text "己" as the file name, and this line replaces it with "两步".
        setField(*w, c.field, c.value);
        press(*w, widget_names::scheme_editor::kAdd);
        EXPECT_EQ(stored().back(), (CommandEntry{voices[i], c.command})) << c.field;
        EXPECT_EQ(rows(*w).back()[0], voices[i]);
        EXPECT_EQ(field(*w, "语音文字"), voices[i]);
        // The coordinates are checked after the loop instead. They must read back as empty, not as
        // the blanks that were written into the stored command.
        if (c.page != MousePage) {
            EXPECT_EQ(field(*w, c.field), c.value);
        }
    }
    EXPECT_TRUE(h.dialogs.messages().empty());
    EXPECT_EQ(field(*w, "横坐标"), "");
    EXPECT_EQ(field(*w, "纵坐标"), "");

    // The right button with typed coordinates, which are not checked for being numbers.
    setField(*w, "语音文字", "右击");
    showPage(*w, MousePage);
    child<QRadioButton>(*w, "鼠标右键")->setChecked(true);
    setField(*w, "横坐标", "10");
    setField(*w, "纵坐标", "abc");
    press(*w, widget_names::scheme_editor::kAdd);
    EXPECT_EQ(stored().back(), (CommandEntry{"右击", "mou_r,10,abc"}));

    // The built-in list proposes the name as the voice text.
    showPage(*w, BuiltInPage);
    // Choosing item 0 fires the proposal because nothing was selected before. It replaces the
    // voice text "右击" left from the previous add.
    child<QComboBox>(*w, widget_names::scheme_editor::kBuiltInList)->setCurrentIndex(0);
    EXPECT_EQ(field(*w, "语音文字"), "我的电脑");
    press(*w, widget_names::scheme_editor::kAdd);
    EXPECT_EQ(stored().back(), (CommandEntry{"我的电脑", "com_我的电脑"}));
}

TEST_F(SchemeEditorTest, RefusedAddsShowTheirMessageAndStoreNothing) {
    writeBatch("有扩展名.txt");
    struct Case {
        std::string languageCode;
        std::string voice;
        Page page;
        const char* field;  // nullptr: the page's list left as it opens
        std::string value;
        std::string message;
    };
    const std::string chinese = "当前识别类型为 中文 ，请将语音文字输入为纯汉字。";
    const std::string english = "当前识别类型为 英文 ，请将语音文字输入为纯英文。";
    // Each case must stop at its one message, so the inputs are sized to pass the other checks.
    // "打开😀" is 2+2+4 = 8 bytes and fails for its character, not its length. "，，" consists of
    // double-byte characters, so it passes as Chinese and fails for having nothing to pronounce.
    // Ten characters make 20 bytes, over the limit of 12. "txt_" plus 197 letters makes 201 bytes,
    // one over the limit of 200. The file "有扩展名.txt" exists, yet "有扩展名" is refused because no
    // extension is tried.
    const std::vector<Case> cases = {
        {"0", "", KeysPage, "模拟键盘", "a", "请输入正确的语音文字。"},
        {"0", "打开a", KeysPage, "模拟键盘", "a", chinese},
        {"0", "打开1", KeysPage, "模拟键盘", "a", chinese},
        {"0", "打 开", KeysPage, "模拟键盘", "a", chinese},
        // Outside code page 936 a character takes four bytes: not a double-byte character.
        {"0", "打开😀", KeysPage, "模拟键盘", "a", chinese},
        {"0", "打开文件", KeysPage, "模拟键盘", "b", "已经存在同名语音文字，请换名后再添加！"},
        {"0", "新的", FilePage, "打开文件", "", "执行命令为空：请输入要打开的文件或程序。"},
        {"0", "新的", WebPage, "网页", "", "执行命令为空：请输入要打开的网页地址。"},
        {"0", "新的", KeysPage, "模拟键盘", "", "执行命令为空：请输入要模拟的按键。"},
        {"0", "新的", PastePage, "粘贴文字", "", "执行命令为空：请输入要粘贴的文字。"},
        {"0", "新的", BuiltInPage, nullptr, "", "执行命令为空：请从列表中选择一条内置命令。"},
        {"0", "新的", BatchPage, "批处理文件名", "有扩展名",
         "批处理文件名为空或该批处理文件不存在，不能添加！"},
        {"0", "新的", BatchPage, "批处理文件名", "",
         "批处理文件名为空或该批处理文件不存在，不能添加！"},
        {"0", "新的", BatchPage, "批处理文件名", "../有扩展名.txt",
         "批处理文件名为空或该批处理文件不存在，不能添加！"},
        {"0", "，，", KeysPage, "模拟键盘", "a",
         "语音文字里没有能读出来的字，请至少输入一个汉字、字母或数字。"},
        {"0", "显示最后一个隐藏窗口", KeysPage, "模拟键盘", "a",
         "语音文字太长：最多输入6个汉字或12个英文字符。"},
        {"0", "新的", PastePage, "粘贴文字", std::string(197, 'x'),
         "执行命令太长：最多200个字节（一个汉字算两个字节），请缩短后再试。"},
        {"1", "open 文件", KeysPage, "模拟键盘", "a", english},
        {"1", "abc", KeysPage, "模拟键盘", "a", "已经存在同名语音文字，请换名后再添加！"},
    };
    for (const Case& c : cases) {
        // Once opened, the English scheme stays open for the remaining passes, so the Chinese
        // cases have to come first in the table. Its entry "abc" is what the duplicate case
        // collides with.
        if (c.languageCode == "1") openEnglishScheme({{"abc", "key_x"}});
        // Taken after the possible change of scheme, so that the comparison below is made within
        // one scheme.
        const auto before = stored();
        auto w = open(c.languageCode);
        // Assigning replaces the contents of the dialogs object the window already works with.
        // Messages from earlier cases are dropped and the window stays connected.
        h.dialogs = ScriptedDialogs{};
        setField(*w, "语音文字", c.voice);
        showPage(*w, c.page);
        // Must follow showPage: on the batch page the voice text "新的" has just been proposed as
        // the name, and the empty-name case has to clear it again.
        if (c.field != nullptr) setField(*w, c.field, c.value);
        press(*w, widget_names::scheme_editor::kAdd);
        EXPECT_EQ(h.dialogs.messages(), std::vector{c.message}) << c.voice << " / " << c.value;
        EXPECT_EQ(stored(), before) << c.voice;
    }
}

TEST_F(SchemeEditorTest, VoiceTextsThatEachLanguageTakes) {
    struct Case {
        std::string languageCode;
        std::string voice;
    };
    // These sit at the edges of the rules. Six Chinese characters are exactly 12 bytes, and so are
    // six full-width letters and digits, which count as Chinese. "ABC" is accepted beside the
    // stored "abc", so the duplicate check respects case. English takes blanks, full stops and
    // full-width letters. Code 7 accepts single-byte text just as code 1 does.
    for (const Case& c :
         {Case{"0", "六个汉字行吗"}, Case{"0", "ＡＢＣ１２３"}, Case{"1", "ABC"},
          Case{"1", "Case sens."}, Case{"1", "ｆｕｌｌ　ｗ"}, Case{"7", "F5 key"}}) {
        if (c.languageCode != "0") openEnglishScheme({{"abc", "key_x"}});
        auto w = open(c.languageCode);
        h.dialogs = ScriptedDialogs{};
        setField(*w, "语音文字", c.voice);
        showPage(*w, KeysPage);
        setField(*w, "模拟键盘", "a");
        press(*w, widget_names::scheme_editor::kAdd);
        // The message is indexed only when the expectation fails, because gtest evaluates the
        // streamed part in the failure branch. The list is then not empty, so [0] is valid.
        EXPECT_TRUE(h.dialogs.messages().empty()) << c.voice << ": " << h.dialogs.messages()[0];
        EXPECT_EQ(stored().back().voiceText, c.voice);
    }
}

TEST_F(SchemeEditorTest, TheVoiceTextBoxTakesAtMostTwelveBytesFromTheKeyboard) {
    auto w = open();
    auto* voice = child<QLineEdit>(*w, "语音文字");
    voice->setFocus();
    // Typed one character at a time, as key events carrying their text.
    for (QChar c : QStringLiteral("一二三四五六七")) {
        // Six characters fill the 12 bytes. The seventh would make 14, so its key event must leave
        // the text as it was.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(voice, &press);
    }
    EXPECT_EQ(voice->text().toStdString(), "一二三四五六");
    // A longer proposal can still be shortened by hand.
    voice->setText(QStringLiteral("显示最后一个隐藏窗口"));
    voice->end(false);
    // setText got past the keyboard limit with 10 characters, 20 bytes. Backspace leaves 18, still
    // over 12, and must work all the same: the limit may block growth but not shortening. The
    // cursor was moved to the end so that the last character is the one removed.
    QTest::keyClick(voice, Qt::Key_Backspace);
    EXPECT_EQ(voice->text().toStdString(), "显示最后一个隐藏窗");
}

TEST_F(SchemeEditorTest, ChangeLoadsTheEntryAndSaveReplacesItInPlace) {
    // This becomes row 2, after the two entries from SetUp. Its coordinates are single blanks, and
    // they load into the fields as blanks rather than as empty text.
    h.store.appendEntry("点击", "mou_l, , ");
    auto w = open();
    select(*w, {2});
    press(*w, widget_names::scheme_editor::kChange);
    EXPECT_EQ(caption(*w, widget_names::scheme_editor::kAdd), "取  消");
    EXPECT_TRUE(
        child<QPushButton>(*w, widget_names::scheme_editor::kSaveChanges)->isVisibleTo(w.get()));
    // The voice text is locked because saving looks the entry up by it; the save-failure test
    // shows what happens when that lookup finds nothing.
    EXPECT_FALSE(child<QLineEdit>(*w, "语音文字")->isEnabled());
    EXPECT_EQ(field(*w, "语音文字"), "点击");
    EXPECT_EQ(child<QTabWidget>(*w, "选择夹1")->currentIndex(), MousePage);
    EXPECT_EQ(field(*w, "横坐标"), " ");
    EXPECT_EQ(field(*w, "纵坐标"), " ");

    // In changing mode the built-in list proposes nothing.
    child<QComboBox>(*w, widget_names::scheme_editor::kBuiltInList)->setCurrentIndex(2);
    EXPECT_EQ(field(*w, "语音文字"), "点击");

    child<QRadioButton>(*w, "鼠标右键")->setChecked(true);
    setField(*w, "横坐标", "5");
    // Saving builds the command from the page that is showing, so the built-in item picked above
    // has no effect. The right button, "5" and the untouched blank give "mou_r,5, ".
    press(*w, widget_names::scheme_editor::kSaveChanges);
    EXPECT_EQ(stored(), (std::vector<CommandEntry>{{"打开文件", "exe_/usr/bin/true"},
                                                   {"全部选中", "key_^a"},
                                                   {"点击", "mou_r,5, "}}));
    EXPECT_EQ(caption(*w, widget_names::scheme_editor::kAdd), "添  加");
    EXPECT_FALSE(
        child<QPushButton>(*w, widget_names::scheme_editor::kSaveChanges)->isVisibleTo(w.get()));
    EXPECT_TRUE(child<QLineEdit>(*w, "语音文字")->isEnabled());
    EXPECT_EQ(field(*w, "语音文字"), "");
    EXPECT_EQ(field(*w, "横坐标"), "");
    EXPECT_TRUE(h.dialogs.messages().empty());

    // Cancel writes nothing.
    select(*w, {1});
    press(*w, widget_names::scheme_editor::kChange);
    EXPECT_EQ(field(*w, "模拟键盘"), "^a");
    setField(*w, "模拟键盘", "^z");
    // In changing mode this button cancels. It must neither append an entry nor write the edited
    // "^z".
    press(*w, widget_names::scheme_editor::kAdd);
    EXPECT_EQ(caption(*w, widget_names::scheme_editor::kAdd), "添  加");
    EXPECT_EQ(field(*w, "语音文字"), "");
    EXPECT_EQ(stored()[1], (CommandEntry{"全部选中", "key_^a"}));
}

TEST_F(SchemeEditorTest, SaveFailuresShowTheirMessagesAndReturnToAddingMode) {
    auto w = open();
    // The batch page without the file.
    select(*w, {1});
    press(*w, widget_names::scheme_editor::kChange);
    // Moving to another page during a change turns the save into a batch command for the same
    // entry. The missing file then refuses it, with a message worded for changing rather than for
    // adding.
    showPage(*w, BatchPage);
    setField(*w, "批处理文件名", "没有这个");
    press(*w, widget_names::scheme_editor::kSaveChanges);
    EXPECT_EQ(h.dialogs.messages(),
              std::vector<std::string>{"批处理文件名为空或该批处理文件不存在，不能修改！"});
    EXPECT_EQ(caption(*w, widget_names::scheme_editor::kAdd), "添  加");

    // The entry deleted while it was being changed.
    h.dialogs = ScriptedDialogs{};
    select(*w, {1});
    press(*w, widget_names::scheme_editor::kChange);
    // The row is still selected after Change was pressed, so Delete accepts it. The window stays
    // in changing mode with its entry gone, and the save below finds no match for the voice text.
    press(*w, widget_names::scheme_editor::kDelete);
    setField(*w, "模拟键盘", "^b");
    press(*w, widget_names::scheme_editor::kSaveChanges);
    EXPECT_EQ(h.dialogs.messages(), std::vector<std::string>{"没有找到该语音文字，修改失败！"});
    EXPECT_EQ(caption(*w, widget_names::scheme_editor::kAdd), "添  加");
    EXPECT_EQ(stored(), (std::vector<CommandEntry>{{"打开文件", "exe_/usr/bin/true"}}));
}

TEST_F(SchemeEditorTest, DeleteNeedsExactlyOneSelectedRowAndSaysWhichWayItIsOff) {
    auto w = open();
    // No selection and two selected rows get different messages, and both must leave the two
    // stored entries alone.
    for (const auto& [selection, message] :
         {std::pair{std::vector<int>{}, "请先在列表中选中要删除的语音文字。"},
          std::pair{std::vector<int>{0, 1}, "一次只能删除一条语音文字，请只选中一条。"}}) {
        h.dialogs = ScriptedDialogs{};
        select(*w, selection);
        press(*w, widget_names::scheme_editor::kDelete);
        EXPECT_EQ(h.dialogs.messages(), std::vector<std::string>{message});
        EXPECT_EQ(stored().size(), 2u);
    }
    h.dialogs = ScriptedDialogs{};
    select(*w, {0});
    press(*w, widget_names::scheme_editor::kDelete);
    EXPECT_TRUE(h.dialogs.messages().empty());
    EXPECT_EQ(stored(), (std::vector<CommandEntry>{{"全部选中", "key_^a"}}));
    // The visible list is checked along with the store, since a delete has to refill it.
    EXPECT_EQ(rows(*w), (std::vector<Row>{{"全部选中", "模拟键盘", "^a"}}));
}

TEST_F(SchemeEditorTest, ADoubleClickRunsTheRowsCommand) {
    auto w = open();
    // The row's rectangle and the mouse events below need a window that is laid out and on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto* row = list(*w)->topLevelItem(1);
    // visualItemRect answers in viewport coordinates, so the events go to the viewport and not to
    // the tree widget itself.
    const QPoint at = list(*w)->visualItemRect(row).center();
    QTest::mouseClick(list(*w)->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list(*w)->viewport(), Qt::LeftButton, {}, at);
    // Exactly one journal line is allowed: the plain click must run nothing, and the double click
    // must run the command once. The line holds the action, a tab and the keys without their
    // "key_" prefix.
    EXPECT_EQ(h.folder.journal(), std::vector<std::string>{"Send\t^a"});
}

TEST_F(SchemeEditorTest, TheBatchPageProposesTheVoiceTextAsItsName) {
    auto w = open();
    setField(*w, "批处理文件名", "旧名");
    showPage(*w, BatchPage);
    // No voice text has been entered yet, so there is nothing to propose and the typed name
    // survives.
    EXPECT_EQ(field(*w, "批处理文件名"), "旧名");
    showPage(*w, FilePage);
    setField(*w, "语音文字", "两步走");
    showPage(*w, BatchPage);
    // With a voice text present the proposal wins even over a name that was already there. Leaving
    // the page and returning was needed to trigger it.
    EXPECT_EQ(field(*w, "批处理文件名"), "两步走");
}

TEST_F(SchemeEditorTest, EveryRefillScrollsToTheLastRowWhileTheBoxIsTicked) {
    // Enough rows to overflow the list. Without a scroll range, top and bottom would both be 0 and
    // the checks on the bar would prove nothing, which is why the range is asserted below.
    for (int i = 0; i < 40; ++i) h.store.appendEntry("条目" + std::to_string(i), "key_a");
    auto w = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto* bar = list(*w)->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    child<QCheckBox>(*w, "保证显示")->setChecked(false);
    setField(*w, "语音文字", "再加一条");
    showPage(*w, KeysPage);
    setField(*w, "模拟键盘", "b");
    press(*w, widget_names::scheme_editor::kAdd);
    // Each add refills the list, and a refilled list starts at the top unless the box is ticked.
    EXPECT_EQ(bar->value(), 0);

    child<QCheckBox>(*w, "保证显示")->setChecked(true);
    // Deleting the first row shows that the jump to the end belongs to the refill, not to the row
    // that was touched.
    select(*w, {0});
    press(*w, widget_names::scheme_editor::kDelete);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(SchemeEditorTest, ThePhraseListFollowsEveryChangeWhileControlRunsOutsideTextMode) {
    h.control.startControl();
    ASSERT_TRUE(h.control.state().started);
    // Each list is the scheme in file order, then the mouse grid's phrase and the control phrases.
    const auto withControlPhrases = [](std::vector<std::string> texts) {
        texts.emplace_back(mouseGridPhrase(RecognitionLanguage::Chinese));
        texts.insert(texts.end(), phraseListControlPhrases.begin(), phraseListControlPhrases.end());
        return texts;
    };
    auto w = open();
    // Only the latest list is looked at; the edits below must each make a newer one the last.
    EXPECT_EQ(h.recognizer.phraseLists.back(), withControlPhrases({"打开文件", "全部选中"}));
    setField(*w, "语音文字", "保存");
    showPage(*w, KeysPage);
    setField(*w, "模拟键盘", "^s");
    press(*w, widget_names::scheme_editor::kAdd);
    EXPECT_EQ(h.recognizer.phraseLists.back(),
              withControlPhrases({"打开文件", "全部选中", "保存"}));
    select(*w, {0});
    press(*w, widget_names::scheme_editor::kDelete);
    EXPECT_EQ(h.recognizer.phraseLists.back(), withControlPhrases({"全部选中", "保存"}));

    h.control.setOperatingMode(OperatingMode::TextMode);
    // Counted after the mode switch, so that a list sent by the switch itself would not be
    // mistaken for one sent by the add.
    const auto listsBefore = h.recognizer.phraseLists.size();
    setField(*w, "语音文字", "关闭");
    setField(*w, "模拟键盘", "^w");
    press(*w, widget_names::scheme_editor::kAdd);
    // The entry must be stored even though no new phrase list goes out in text mode. The keys page
    // is still showing, so the add needs no showPage.
    EXPECT_EQ(stored().back().voiceText, "关闭");
    EXPECT_EQ(h.recognizer.phraseLists.size(), listsBefore);
}

TEST_F(SchemeEditorTest, TheHelperButtonsReachTheAidsAndAWebsiteChoiceFillsTheFields) {
    auto w = open();
    // The recording aids hand this choice to the editor when the websites button is pressed, in
    // place of a real selection window.
    aids.website = WebsiteChoice{"新闻", "https://news.example.org/"};
    press(*w, widget_names::scheme_editor::kWebsites);
    EXPECT_EQ(field(*w, "网页"), "https://news.example.org/");
    EXPECT_EQ(field(*w, "语音文字"), "新闻");

    // While changing, the voice text is the entry's key and stays.
    select(*w, {0});
    press(*w, widget_names::scheme_editor::kChange);
    aids.website = WebsiteChoice{"地图", "https://maps.example.org/"};
    press(*w, widget_names::scheme_editor::kWebsites);
    EXPECT_EQ(field(*w, "网页"), "https://maps.example.org/");
    EXPECT_EQ(field(*w, "语音文字"), "打开文件");

    press(*w, widget_names::scheme_editor::kSoftKeyboard);
    EXPECT_EQ(aids.keyTargetName, "模拟键盘");
    press(*w, widget_names::scheme_editor::kBuiltInHelp);
    press(*w, widget_names::scheme_editor::kMonitor);
    // The paste help is pressed only after this check because it shows a message box instead of
    // calling the aids.
    EXPECT_EQ(aids.calls, (std::vector<std::string>{"website", "website", "softKeyboard",
                                                    "helpText", "windowInfoTool"}));
    // The window information tool gets the windows to hide from the inside out: the editor first,
    // then the main window behind it.
    EXPECT_EQ(aids.hidden, (std::vector<QWidget*>{w.get(), &h.window}));
    for (QWidget* parent : aids.parents) EXPECT_EQ(parent, w.get());

    press(*w, widget_names::scheme_editor::kPasteHelp);
    EXPECT_EQ(h.dialogs.messages(),
              std::vector<std::string>{
                  "本命令实际上是将文本以 “ 复制->粘贴 ” 的方式复制到当前的窗口或控件中，\n"
                  "所以，对于不支持粘贴操作的窗口或控件将不起作用！"});
}

TEST_F(SchemeEditorTest, BrowsePutsTheChosenFileIntoItsField) {
    auto w = open();
    // Queued beforehand as the answer to the file dialog that the browse button opens.
    h.dialogs.texts.push_back("/usr/bin/xterm");
    press(*w, widget_names::scheme_editor::kBrowseFile);
    EXPECT_EQ(field(*w, "打开文件"), "/usr/bin/xterm");
    EXPECT_EQ(h.dialogs.shown.back().kind, "open");
    EXPECT_EQ(qtFileFilter(h.dialogs.shown.back().filter).toStdString(), "所有文件 (*)");
}

TEST_F(SchemeEditorTest, ClosingWithAnEditedChangeAsksWhetherToSaveIt) {
    struct Case {
        MessageAnswer answer;
        bool stillOpen;
        std::string stored;
    };
    // All passes share one store, so the order counts: Cancel and No must leave "key_^a" in place
    // for the next pass, and Yes, which overwrites it, comes last.
    for (const Case& c :
         {Case{MessageAnswer::Cancel, true, "key_^a"}, Case{MessageAnswer::No, false, "key_^a"},
          Case{MessageAnswer::Yes, false, "key_^q"}}) {
        auto w = open();
        h.dialogs = ScriptedDialogs{};
        select(*w, {1});
        press(*w, widget_names::scheme_editor::kChange);
        setField(*w, "模拟键盘", "^q");
        // Queued after the dialogs were reset, since the reset would discard it.
        h.dialogs.answers.push_back(c.answer);
        w->close();
        EXPECT_EQ(h.dialogs.messages(),
                  std::vector<std::string>{"当前的修改还没有保存，是否保存修改？"});
        EXPECT_EQ(h.dialogs.shown.front().buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(w->isVisible(), c.stillOpen);
        EXPECT_EQ(stored()[1].commandText, c.stored);
    }
    // A change loaded but not edited, or no change at all, closes without a question.
    for (bool loaded : {true, false}) {
        auto w = open();
        h.dialogs = ScriptedDialogs{};
        if (loaded) {
            select(*w, {0});
            press(*w, widget_names::scheme_editor::kChange);
        }
        w->close();
        EXPECT_TRUE(h.dialogs.messages().empty());
        EXPECT_FALSE(w->isVisible());
    }
}

// Entries the fields cannot show as they are stored: loading one for a change is no edit.
TEST_F(SchemeEditorTest, ClosingAfterLoadingAnEntryTheFieldsCannotShowAsksNothing) {
    // Each entry resists display in its own way: an unknown prefix, a built-in command that is not
    // in the list, a mouse command without its second coordinate, and a mouse button that is
    // neither left nor right. Comparing the fields with the stored text would wrongly report an
    // edit.
    const std::vector<CommandEntry> odd = {{"未知", "xyz_1"},
                                           {"没有的", "com_没有这个命令"},
                                           {"短的", "mou_l,10"},
                                           {"无键", "mou_m,1,2"}};
    for (const auto& entry : odd) h.store.appendEntry(entry.voiceText, entry.commandText);
    // The odd entries follow the two from SetUp, so their rows are 2 to 5.
    for (int row = 2; row < 2 + static_cast<int>(odd.size()); ++row) {
        auto w = open();
        h.dialogs = ScriptedDialogs{};
        // Should the question appear after all, this answer would save the misread fields, and the
        // comparison after the loop would show the damaged entry as well.
        h.dialogs.answers.push_back(MessageAnswer::Yes);
        select(*w, {row});
        press(*w, widget_names::scheme_editor::kChange);
        w->close();
        EXPECT_TRUE(h.dialogs.messages().empty()) << rows(*w)[row][0];
        EXPECT_FALSE(w->isVisible());
    }
    const auto all = stored();
    EXPECT_EQ(std::vector<CommandEntry>(all.begin() + 2, all.end()), odd);

    // An edit after such a load is still asked about.
    auto w = open();
    h.dialogs = ScriptedDialogs{};
    h.dialogs.answers.push_back(MessageAnswer::No);
    // Row 4 is "短的", stored as "mou_l,10", so the coordinate edited here is the one its command
    // lacks.
    select(*w, {4});
    press(*w, widget_names::scheme_editor::kChange);
    setField(*w, "纵坐标", "20");
    w->close();
    EXPECT_EQ(h.dialogs.messages(),
              std::vector<std::string>{"当前的修改还没有保存，是否保存修改？"});
}

TEST_F(SchemeEditorTest, AMouseEntryWithNeitherButtonLoadsWithNeitherChosen) {
    h.store.appendEntry("中键", "mou_m,3,4");
    h.store.appendEntry("右键", "mou_r,5,6");
    auto w = open();
    auto* left = child<QRadioButton>(*w, "鼠标左键");
    auto* right = child<QRadioButton>(*w, "鼠标右键");
    select(*w, {2});
    press(*w, widget_names::scheme_editor::kChange);
    // The window opens with the left button chosen, so loading this entry really has to clear it.
    // Qt does not let a checked button of an exclusive group simply be unchecked, which makes this
    // state easy to break.
    EXPECT_FALSE(left->isChecked());
    EXPECT_FALSE(right->isChecked());
    EXPECT_EQ(field(*w, "横坐标"), "3");
    EXPECT_EQ(field(*w, "纵坐标"), "4");
    // Saved so, it stores nothing: a button must be chosen first.
    press(*w, widget_names::scheme_editor::kSaveChanges);
    EXPECT_EQ(stored()[2], (CommandEntry{"中键", "mou_m,3,4"}));

    // The buttons stay a pair: the next entry chooses one, and choosing the other clears it.
    select(*w, {3});
    press(*w, widget_names::scheme_editor::kChange);
    EXPECT_TRUE(right->isChecked());
    // Clearing both buttons must not have cost the pair its exclusivity, so a click on one still
    // has to release the other.
    left->click();
    EXPECT_FALSE(right->isChecked());
}

TEST_F(SchemeEditorTest, TheBatchButtonOpensTheBatchEditorOnTheNamedFileAndTakesBackItsName) {
    h.folder.writeFile(utf8Path("bat/两步"), "key_a\r\n");
    auto w = open();
    showPage(*w, BatchPage);
    setField(*w, "批处理文件名", "两步");
    // The first callback opens the modal window and blocks until it closes; the second runs in the
    // meantime, with that window as its argument.
    whileModalIsOpen(
        [&] { press(*w, widget_names::scheme_editor::kEditBatch); },
        [&](QWidget& editor) {
            auto* batch = qobject_cast<BatchEditorWindow*>(&editor);
            // A failed assertion here leaves only this callback. The test body goes on after the
            // modal window has closed.
            ASSERT_NE(batch, nullptr);
            EXPECT_EQ(editor.windowTitle().toStdString(), "批处理文件编辑");
            EXPECT_EQ(batch->currentBatchPath(), h.store.paths().batchFile("两步"));
            // The file holds "\r\n", while toPlainText separates lines with "\n" alone.
            EXPECT_EQ(child<QPlainTextEdit>(editor, widget_names::batch_editor::kText)
                          ->toPlainText()
                          .toStdString(),
                      "key_a\n");
            // Its window-information tool hides the whole stack of windows.
            press(editor, widget_names::batch_editor::kMonitor);
            // The editors are nested three deep here, so the list runs from the batch editor
            // through the scheme editor to the main window.
            EXPECT_EQ(aids.hidden, (std::vector<QWidget*>{&editor, w.get(), &h.window}));
        });
    EXPECT_EQ(field(*w, "批处理文件名"), "两步");

    // An empty name opens a new file; saving it writes its name back.
    setField(*w, "批处理文件名", "");
    // Queued for the save inside the batch editor, which has to ask for a name because the file is
    // new.
    h.dialogs.texts.push_back("三步");
    whileModalIsOpen(
        [&] { press(*w, widget_names::scheme_editor::kEditBatch); },
        [&](QWidget& editor) {
            EXPECT_TRUE(qobject_cast<BatchEditorWindow*>(&editor)->currentBatchPath().empty());
            setField(editor, "模拟键盘", "c");
            press(editor, widget_names::batch_editor::kAddKeys);
            press(editor, widget_names::batch_editor::kSave);
        });
    EXPECT_EQ(field(*w, "批处理文件名"), "三步");
    EXPECT_EQ(readDataTextFile(h.store.paths().batchFile("三步")), "key_c\r\n\r\n");
    // The dialogs were not reset in between, so this also shows that the first visit to the batch
    // editor raised no message.
    EXPECT_EQ(h.dialogs.messages(), std::vector<std::string>{"批处理文件已经保存成功！"});
}

TEST_F(SchemeEditorTest, TheMenuEntryPausesRecognitionWhileTheWindowIsOpen) {
    h.control.startControl();
    ASSERT_TRUE(h.control.state().started);
    // openSchemeEditor returns only after the window has closed, so what it must undo, such as the
    // pause, is checked after this call.
    whileModalIsOpen([&] { h.window.openSchemeEditor(); },
                     [&](QWidget& editor) {
                         EXPECT_EQ(editor.windowTitle().toStdString(), "当前方案为：测试");
                         EXPECT_TRUE(h.control.state().paused);
                         EXPECT_EQ(h.field(3), "暂停中");
                         // Heard while editing: not a command.
                         h.recognizer.deliver("全部选中");
                         setField(editor, "语音文字", "保存文件");
                         child<QTabWidget>(editor, "选择夹1")->setCurrentIndex(KeysPage);
                         setField(editor, "模拟键盘", "^s");
                         press(editor, widget_names::scheme_editor::kAdd);
                     });
    EXPECT_FALSE(h.control.state().paused);
    EXPECT_EQ(h.field(3), "空闲中");
    // Checked after recognition has resumed, so the phrase heard during the pause was dropped and
    // not merely held back.
    EXPECT_TRUE(h.folder.journal().empty());
    // The phrase added in the window is heard and carried out once it has closed.
    h.recognizer.deliver("保存文件");
    EXPECT_EQ(h.folder.journal(), std::vector<std::string>{"Send\t^s"});
}

TEST_F(SchemeEditorTest, TheMenuEntryLeavesAnEarlierPauseAndRefusesWithoutAScheme) {
    // This pause was set before the editor opened. Closing the editor must not lift it, unlike the
    // pause the editor sets itself.
    h.control.pauseControl();
    whileModalIsOpen([&] { h.window.openSchemeEditor(); },
                     [&](QWidget&) { EXPECT_TRUE(h.control.state().paused); });
    EXPECT_TRUE(h.control.state().paused);
    EXPECT_EQ(h.field(3), "暂停中");

    h.control.unloadScheme();
    // closingModals returns the titles of the modal windows that appeared, so an empty result
    // means the editor did not open at all.
    EXPECT_TRUE(closingModals([&] { h.window.openSchemeEditor(); }).empty());
    EXPECT_EQ(h.dialogs.messages(),
              std::vector<std::string>{"您目前未加载任何方案，系统无法进行编辑！"});

    // The wizard's way in: no check, no pause.
    h.control.resumeControl();
    whileModalIsOpen([&] { h.window.showSchemeEditor(); },
                     [&](QWidget& editor) {
                         EXPECT_EQ(editor.windowTitle().toStdString(), "编辑方案");
                         EXPECT_FALSE(h.control.state().paused);
                     });
}

TEST_F(SchemeEditorTest, TheBatchButtonRefusesANameThatIsAPath) {
    auto w = open();
    showPage(*w, BatchPage);
    // The name climbs out of the batch folder with ".." and contains slashes. It has to be refused
    // before an editor opens on it.
    setField(*w, "批处理文件名", "../fangan/0/测试.fga");
    const auto titles = closingModals([&] { press(*w, widget_names::scheme_editor::kEditBatch); });
    EXPECT_TRUE(titles.empty());
    EXPECT_EQ(h.dialogs.messages(),
              std::vector<std::string>{"批处理文件名不能包含 “/”、“\\” 或 “..”，请重新输入！"});
}

}  // namespace
}  // namespace orvoca::test

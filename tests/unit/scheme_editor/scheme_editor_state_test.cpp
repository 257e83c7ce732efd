// SPDX-License-Identifier: GPL-3.0-or-later
// The scheme editor's rules over a real scheme file, without the window: its modes, what 添 加,
// 保存修改 and 删 除 write and what they say.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/scheme_editor_state.h"
#include "tests/support/test_program_folder.h"

namespace orvoca::test {
namespace {

using Entries = std::vector<CommandEntry>;

// Drives SchemeEditorState over a SchemeStore that writes a real scheme file, and after each step
// compares both the returned outcome and the entries in the store. Every test begins with these
// two entries, each a voice text followed by its command text. The state starts in Adding, change
// loads an entry and moves it to Changing, and cancel or save brings it back. State and test share
// one store, so whatever the state writes shows up in store.entries() at once.
const Entries kStart{{"打开文件", "exe_/usr/bin/true"}, {"全部选中", "key_^a"}};

class SchemeEditorStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The one batch file that exists; a batch command must name it exactly to be accepted.
        folder.writeFile("bat/两步", "key_a\r\n");
        ASSERT_TRUE(store.createScheme("0", "测试"));
        // Entries can be appended only while a scheme is open, so this comes before the loop.
        ASSERT_TRUE(store.openScheme(store.paths().schemeFile("0", "测试")));
        for (const auto& e : kStart) ASSERT_TRUE(store.appendEntry(e.voiceText, e.commandText));
    }

    // Default fields have the left button chosen, which is why the cases for the right button or
    // for neither switch it off first.
    static PageInput page(CommandType type, EntryFields fields = {}) { return {type, fields}; }
    static PageInput keys(std::string value) {
        EntryFields fields;
        fields.keys = std::move(value);
        return page(CommandType::SimulateKeyboard, fields);
    }

    // The order of these three matters: the store takes its paths from the folder, and the state
    // works on the store.
    TestProgramFolder folder;
    SchemeStore store{DataPaths(folder.path())};
    // \"0\" selects the rules for Chinese voice texts; the test for adding uses \"1\" for English
    // ones.
    SchemeEditorState state{store, "0"};
};

TEST_F(SchemeEditorStateTest, AddChecksInTurnAndAppendsOnlyAWholeCommand) {
    EntryFields neither;
    neither.leftButton = false;
    // x stays empty here and is written as a single blank, which gives \"mou_l, ,7\".
    EntryFields leftWithY;
    leftWithY.y = "7";
    EntryFields rightAt;
    rightAt.leftButton = false;
    rightAt.rightButton = true;
    rightAt.x = "10";
    rightAt.y = "abc";  // coordinates are not checked for being numbers
    // The name differs from the existing batch file only by its ending, and that is enough to
    // refuse it.
    EntryFields missingBatch;
    missingBatch.batchName = "两步.txt";
    EntryFields batch;
    batch.batchName = "两步";
    EntryFields longPaste;
    // Refused at 197 bytes though the limit is 200, so the limit counts the whole command text
    // with its prefix, not the pasted part alone.
    longPaste.paste = std::string(197, 'x');
    struct Case {
        std::string voice;
        PageInput input;
        std::optional<std::string> message;
        // Also decides whether schemeChanged is expected.
        std::optional<std::string> appended;  // the command text written, if any
        // True once the mouse page has been evaluated, even if it is then refused for want of a
        // button; false when an earlier check, such as the one for duplicates, ends the add first.
        bool coordinatesUsed;
    };
    // The cases share one store and run in order, so each accepted entry is still there for those
    // after it. The checks come in the order voice text present, script right, name not taken,
    // then the page's own input.
    const std::vector<Case> cases = {
        {"", keys("a"), "请输入正确的语音文字。", {}, false},
        {"打开a", keys("a"), "当前识别类型为 中文 ，请将语音文字输入为纯汉字。", {}, false},
        // The duplicate is told before the empty page, the batch page or the mouse.
        {"打开文件", keys(""), "已经存在同名语音文字，请换名后再添加！", {}, false},
        {"打开文件",
         page(CommandType::SimulateMouse),
         "已经存在同名语音文字，请换名后再添加！",
         {},
         false},
        {"新的",
         page(CommandType::Batch, missingBatch),
         "批处理文件名为空或该批处理文件不存在，不能添加！",
         {},
         false},
        {"新的", keys(""), "执行命令为空：请输入要模拟的按键。", {}, false},
        {"新的",
         page(CommandType::SimulateMouse, neither),
         "请选择要模拟的鼠标按键：左键或右键。",
         {},
         true},
        {"新的",
         page(CommandType::PasteText, longPaste),
         "执行命令太长：最多200个字节（一个汉字算两个字节），请缩短后再试。",
         {},
         false},
        {"点击", page(CommandType::SimulateMouse, leftWithY), {}, "mou_l, ,7", true},
        {"右击", page(CommandType::SimulateMouse, rightAt), {}, "mou_r,10,abc", true},
        {"两步", page(CommandType::Batch, batch), {}, "bat_两步", false},
        {"保存", keys("^s"), {}, "key_^s", false},
    };
    Entries expected = kStart;
    for (const Case& c : cases) {
        const EditorOutcome outcome = state.add(c.voice, c.input);
        EXPECT_EQ(outcome.message, c.message) << c.voice;
        EXPECT_EQ(outcome.schemeChanged, c.appended.has_value()) << c.voice;
        EXPECT_EQ(outcome.coordinatesUsed, c.coordinatesUsed) << c.voice;
        if (c.appended) expected.push_back({c.voice, *c.appended});
        // Comparing the whole list also catches a refused add that wrote something.
        EXPECT_EQ(store.entries(), expected) << c.voice;
        EXPECT_EQ(state.mode(), EditorMode::Adding);
    }

    // An English scheme takes English and refuses Chinese.
    SchemeEditorState english{store, "1"};
    // This second state uses the same store and the same open scheme; only the rules for the voice
    // text differ.
    EXPECT_EQ(english.add("open 文件", keys("a")).message,
              "当前识别类型为 英文 ，请将语音文字输入为纯英文。");
    // No message means the add went through; the blank inside the text is allowed.
    EXPECT_FALSE(english.add("Open it", keys("a")).message);
    EXPECT_EQ(store.entries().back(), (CommandEntry{"Open it", "key_a"}));
}

TEST_F(SchemeEditorStateTest, AnAddTheFileRefusesSaysSo) {
    // With no scheme open the append fails, although voice text and keys would both pass the
    // checks.
    store.closeScheme();
    const EditorOutcome outcome = state.add("新的", keys("a"));
    EXPECT_EQ(outcome.message, "方案文件无法写入，本次更改没有保存！");
    EXPECT_FALSE(outcome.schemeChanged);
}

TEST_F(SchemeEditorStateTest, ChangingModeLastsFromChangeToCancelOrSave) {
    EXPECT_EQ(state.mode(), EditorMode::Adding);
    EXPECT_FALSE(state.loaded());
    // Neither an error nor a message: save simply does nothing outside changing mode.
    EXPECT_FALSE(state.save(keys("^z")).message) << "nothing to save while adding";

    state.change(kStart[0]);
    EXPECT_EQ(state.mode(), EditorMode::Changing);
    // The add button cancels while changing: add itself writes and says nothing.
    const EditorOutcome refused = state.add("新的", keys("a"));
    EXPECT_FALSE(refused.message);
    EXPECT_FALSE(refused.schemeChanged);
    EXPECT_EQ(store.entries(), kStart);
    // 修改 on another row loads that row instead.
    state.change(kStart[1]);
    EXPECT_EQ(state.loaded(), kStart[1]);
    // Deleting works in changing mode and leaves the mode alone.
    EXPECT_TRUE(state.remove({"打开文件"}).schemeChanged);
    EXPECT_EQ(state.mode(), EditorMode::Changing);

    state.cancel();
    EXPECT_EQ(state.mode(), EditorMode::Adding);
    EXPECT_FALSE(state.loaded());
    // Only the deletion shows; cancelling wrote nothing.
    EXPECT_EQ(store.entries(), (Entries{kStart[1]}));
}

TEST_F(SchemeEditorStateTest, SaveReplacesTheEntryOfTheLoadedVoiceTextAndReturnsToAdding) {
    ASSERT_TRUE(store.appendEntry("点击", "mou_l, , "));
    // The store itself takes a second entry with the same voice text. Only add in the editor state
    // refuses duplicates.
    ASSERT_TRUE(store.appendEntry("全部选中", "key_second"));
    EntryFields right;
    right.leftButton = false;
    right.rightButton = true;
    right.x = "5";
    EntryFields missingBatch;
    missingBatch.batchName = "没有这个";
    struct Case {
        const char* what;
        // Only the voice text of the loaded entry guides the save. Loading \"key_second\" below
        // therefore still changes the first entry of that name.
        CommandEntry loaded;
        PageInput input;
        std::optional<std::string> message;
        Entries after;
        bool coordinatesUsed;
    };
    // Run in order on one file, so each expected list includes the changes of the cases before it.
    // An empty page leaves the entry as it was and says nothing, unlike add, which asks for keys.
    const std::vector<Case> cases = {
        {"a mouse entry, in place",
         {"点击", "mou_l, , "},
         page(CommandType::SimulateMouse, right),
         {},
         {kStart[0], kStart[1], {"点击", "mou_r,5, "}, {"全部选中", "key_second"}},
         true},
        // Two entries of one voice text: the first in file order, as every lookup.
        {"the first of a voice text",
         {"全部选中", "key_second"},
         keys("^z"),
         {},
         {kStart[0], {"全部选中", "key_^z"}, {"点击", "mou_r,5, "}, {"全部选中", "key_second"}},
         false},
        {"an empty page input",
         {"点击", "mou_r,5, "},
         keys(""),
         {},
         {kStart[0], {"全部选中", "key_^z"}, {"点击", "mou_r,5, "}, {"全部选中", "key_second"}},
         false},
        {"a missing batch",
         {"点击", "mou_r,5, "},
         page(CommandType::Batch, missingBatch),
         "批处理文件名为空或该批处理文件不存在，不能修改！",
         {kStart[0], {"全部选中", "key_^z"}, {"点击", "mou_r,5, "}, {"全部选中", "key_second"}},
         false},
        {"a voice text no longer in the scheme",
         {"已删除", "key_x"},
         keys("^b"),
         "没有找到该语音文字，修改失败！",
         {kStart[0], {"全部选中", "key_^z"}, {"点击", "mou_r,5, "}, {"全部选中", "key_second"}},
         false},
    };
    for (const Case& c : cases) {
        state.change(c.loaded);
        const EditorOutcome outcome = state.save(c.input);
        EXPECT_EQ(outcome.message, c.message) << c.what;
        EXPECT_EQ(store.entries(), c.after) << c.what;
        EXPECT_EQ(outcome.coordinatesUsed, c.coordinatesUsed) << c.what;
        // Holds for refused saves too: after a message the entry has to be loaded again before
        // another try.
        EXPECT_EQ(state.mode(), EditorMode::Adding) << c.what;
        EXPECT_FALSE(state.loaded()) << c.what;
    }

    // Changed by another program after it was loaded: the save looks it up afresh.
    state.change({"点击", "mou_r,5, "});
    // A second store on the same file plays the other program.
    SchemeStore other{store.paths()};
    ASSERT_TRUE(other.openScheme(store.paths().schemeFile("0", "测试")));
    ASSERT_TRUE(other.replaceEntry(other.findEntry("点击").value(), "点击", "key_other"));
    // The command text loaded earlier is out of date by now, but the entry is found by its voice
    // text, so the save succeeds and overwrites \"key_other\".
    EXPECT_TRUE(state.save(keys("^y")).schemeChanged);
    EXPECT_EQ(store.entries()[2], (CommandEntry{"点击", "key_^y"}));
}

TEST_F(SchemeEditorStateTest, DeleteTakesExactlyOneSelectedRow) {
    // Makes two rows of one voice text, so that the last case can show which of them goes.
    ASSERT_TRUE(store.appendEntry("打开文件", "exe_second"));
    struct Case {
        std::vector<std::string> selected;
        std::optional<std::string> message;
        Entries after;
    };
    // Only the last case removes anything, so the three before it all expect the full list. A
    // voice text that is not in the scheme is passed over without a message.
    const std::vector<Case> cases = {
        {{},
         "请先在列表中选中要删除的语音文字。",
         {kStart[0], kStart[1], {"打开文件", "exe_second"}}},
        {{"打开文件", "全部选中"},
         "一次只能删除一条语音文字，请只选中一条。",
         {kStart[0], kStart[1], {"打开文件", "exe_second"}}},
        {{"不在方案里"}, {}, {kStart[0], kStart[1], {"打开文件", "exe_second"}}},
        {{"打开文件"}, {}, {kStart[1], {"打开文件", "exe_second"}}},  // the first of the two
    };
    for (const Case& c : cases) {
        const EditorOutcome outcome = state.remove(c.selected);
        EXPECT_EQ(outcome.message, c.message) << c.selected.size();
        EXPECT_EQ(store.entries(), c.after) << c.selected.size();
        // Three rows stand before every case, so two left means that one was deleted.
        EXPECT_EQ(outcome.schemeChanged, c.after.size() == 2) << c.selected.size();
    }
}

TEST_F(SchemeEditorStateTest, AnUnsavedChangeIsAnEditAfterTheLoadedEntryWasShown) {
    EntryFields shown;
    shown.keys = "^a";
    EntryFields edited = shown;
    edited.keys = "^q";
    EXPECT_FALSE(state.unsavedChange(edited)) << "adding";
    state.change(kStart[1]);
    // Until the page has reported how it shows the entry there is nothing to compare with, so no
    // edit is claimed.
    EXPECT_FALSE(state.unsavedChange(edited)) << "not shown yet";
    // From here on these fields are the baseline, and any input equal to them counts as unchanged.
    state.loadedShowsAs(shown);
    EXPECT_FALSE(state.unsavedChange(shown));
    EXPECT_TRUE(state.unsavedChange(edited));
    state.cancel();
    // Cancelling drops the baseline, so the same edited fields no longer count as a change.
    EXPECT_FALSE(state.unsavedChange(edited));
}

}  // namespace
}  // namespace orvoca::test

// SPDX-License-Identifier: GPL-3.0-or-later
// The history of what was heard: kept to its size, newest first, and what the core writes into
// it for each kind of phrase.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "core/recognition_history.h"
#include "platform/fake/recording_pointer_input.h"
#include "schemes/program_bindings.h"
#include "tests/support/core_fixture.h"

namespace orvoca::test {
namespace {

using Texts = std::vector<std::string>;

// Each add calls the handler once, even when it also pushes out an old record, so 205 adds give
// 205 changes. With room for 200, records 0 to 4 are gone: the front is "204" and the back is "5".
TEST(RecognitionHistory, KeepsTheLatest200NewestFirstAndTellsOfEachChange) {
    RecognitionHistory history;
    int changes = 0;
    history.setChangedHandler([&] { ++changes; });
    for (int i = 0; i < 205; ++i) {
        HeardRecord r;
        r.text = std::to_string(i);
        history.add(r);
    }
    EXPECT_EQ(changes, 205);
    // This is an ASSERT because front() and back() below must not be called on an empty container.
    ASSERT_EQ(history.records().size(), RecognitionHistory::kCapacity);
    EXPECT_EQ(history.records().front().text, "204");
    EXPECT_EQ(history.records().back().text, "5");
}

TEST(RecognitionHistory, AsTextOneTabbedLinePerRecordUnderAHeading) {
    RecognitionHistory history;
    HeardRecord rejected;
    rejected.text = "保存";
    rejected.score = -1.234;
    rejected.rejectedBy = "前面没有停顿（quiet before）";
    history.add(rejected);
    HeardRecord ran;
    ran.text = "复制";
    ran.score = 2.5;
    ran.scheme = "终端";
    ran.outcome = "key_^+c";
    history.add(ran);
    HeardRecord typed;
    typed.text = "你好";
    typed.outcome = "打字";
    history.add(typed);

    const std::string text = historyText(history);
    // The time is matched only as digits because the test does not set the clock. Scores are
    // rounded to two decimals, so -1.234 becomes -1.23 and 2.5 becomes 2.50. A missing score is a
    // dash, while a missing scheme leaves nothing between its two tabs.
    const std::regex expected(
        "时间\t听到的话\t得分\t方案\t执行\n"
        "\\d\\d:\\d\\d:\\d\\d\t你好\t—\t\t打字\n"
        "\\d\\d:\\d\\d:\\d\\d\t复制\t2\\.50\t终端\tkey_\\^\\+c\n"
        "\\d\\d:\\d\\d:\\d\\d\t保存\t-1\\.23\t\t未采用：前面没有停顿（quiet before）\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

class HistoryInCore : public ::testing::Test, public CoreFixture {
protected:
    // "复制" stands in the scheme bound to XTerm as key_^+c and in "办公" as key_^c, so the recorded
    // outcome tells which scheme was used. The bound scheme is written through a second store, and
    // the fixture's own store then opens "办公".
    void SetUp() override {
        ASSERT_TRUE(store.createScheme("0", "终端"));
        SchemeStore other(store.paths());
        ASSERT_TRUE(other.openScheme(store.paths().schemeFile("0", "终端")));
        ASSERT_TRUE(other.appendEntry("复制", "key_^+c"));
        ASSERT_TRUE(writeProgramBindings(store.paths(), "0", {{"XTerm", "终端"}}));
        loadScheme({{"复制", "key_^c"}, {"保存", "key_^s"}}, "办公");
        core.startControl();
        clearRecords();
    }
    // The time is left out so that comparing does not depend on the clock. The optional score
    // keeps "no score" apart from a score of zero.
    struct Seen {
        std::string text, scheme, outcome, rejectedBy;
        std::optional<double> score;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen() {
        std::vector<Seen> all;
        for (const auto& r : core.history().records())
            all.push_back({r.text, r.scheme, r.outcome, r.rejectedBy, r.score});
        return all;
    }
};

TEST_F(HistoryInCore, EachPhraseIsRecordedWithWhatBecameOfIt) {
    recognizer.deliver("保存", PhraseDetails{1.5});
    core.followActiveWindow("XTerm");
    recognizer.deliver("复制", PhraseDetails{0.75});
    recognizer.deliver("不在方案里");
    recognizer.reject({"保存", -3.0, "不够像这个短语（confidence）"});
    recognizer.deliver("暂停控制");
    recognizer.deliver("保存");
    recognizer.deliver("继续控制");
    core.selectOperatingMode(OperatingMode::MixedMode);
    recognizer.deliver("打这几个字");

    // Newest first, so the calls above match this list from the bottom up. The first "保存" runs
    // from "办公"; after XTerm becomes active, "复制" runs from "终端".
    const std::vector<Seen> expected{
        {"打这几个字", "", "打字", "", std::nullopt},
        {"继续控制", "", "控制：继续控制", "", std::nullopt},
        {"保存", "", "暂停中，未执行", "", std::nullopt},
        {"暂停控制", "", "控制：暂停控制", "", std::nullopt},
        {"保存", "", "", "不够像这个短语（confidence）", -3.0},
        {"不在方案里", "", "方案中没有此语音文字", "", std::nullopt},
        {"复制", "终端", "key_^+c", "", 0.75},
        {"保存", "办公", "key_^s", "", 1.5},
    };
    EXPECT_EQ(seen(), expected);
    // Only three of the eight phrases send keys. The typed text arrives as a paste, ^v.
    EXPECT_EQ(folder.journal(), (Texts{"Send\t^s", "Send\t^+c", "Send\t^v"}));
}

TEST_F(HistoryInCore, TheGridsWordsAreRecordedToo) {
    RecordingPointerInput pointer;
    struct : MouseGridView {
        ScreenArea screenArea() override { return {0, 0, 90, 90}; }
        void showGrid(const ScreenArea&) override {}
        void hideGrid() override {}
        void setCommandHandler(CommandHandler) override {}
    } view;
    MouseGrid grid(view, pointer);
    core.attachMouseGrid(&grid);
    recognizer.deliver("鼠标网格");
    recognizer.deliver("保存");
    recognizer.deliver("五");
    recognizer.deliver("取消");
    // The core belongs to the fixture and outlives the local grid, so the pointer must be taken
    // back before the grid is destroyed.
    core.attachMouseGrid(nullptr);
    const auto& r = core.history().records();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[3].outcome, "打开鼠标网格");
    EXPECT_EQ(r[2].outcome, "鼠标网格显示中，未执行");
    EXPECT_EQ(r[1].outcome, "鼠标网格：五");
    EXPECT_EQ(r[0].outcome, "鼠标网格：取消");
}

}  // namespace
}  // namespace orvoca::test

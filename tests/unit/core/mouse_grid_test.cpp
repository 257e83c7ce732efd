// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse grid's rules and its place in the core: what narrows, where it acts, and what the
// recognizer hears while the grid is shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mouse_grid.h"
#include "platform/fake/recording_pointer_input.h"
#include "tests/support/core_fixture.h"

namespace orvoca::test {
namespace {

using Texts = std::vector<std::string>;

// Stands in for the grid window. Tests set the screen before opening the grid, read what was
// drawn, and call the stored handler to play the part of the window's keys.
class RecordingGridView final : public MouseGridView {
public:
    ScreenArea screenArea() override { return screen; }
    void showGrid(const ScreenArea& current) override {
        shown = true;
        drawn.push_back(current);
    }
    // The drawn areas are kept when the grid is hidden, so a test can still look at them after an
    // action has closed it.
    void hideGrid() override { shown = false; }
    void setCommandHandler(CommandHandler h) override { handler = std::move(h); }

    // Neither side divides by three: 1280 gives columns of 426, 426 and 428, and 1024 gives rows
    // of 341, 341 and 342. A cell that lost the remainder would show in the expected numbers.
    ScreenArea screen{0, 0, 1280, 1024};
    bool shown = false;
    std::vector<ScreenArea> drawn;
    CommandHandler handler;
};

TEST(GridCells, NumberedAsOnATelephoneAndTheLastRowAndColumnTakeTheRest) {
    // A third of 100 is 33 with 1 left over, and a third of 50 is 16 with 2 left over. The last
    // column is therefore 34 wide and the last row 18 high, and the cells cover the area without a
    // gap.
    const ScreenArea area{10, 20, 100, 50};
    const struct {
        int cell;
        ScreenArea expected;
    } cases[] = {
        {1, {10, 20, 33, 16}}, {2, {43, 20, 33, 16}}, {3, {76, 20, 34, 16}},
        {5, {43, 36, 33, 16}}, {7, {10, 52, 33, 18}}, {9, {76, 52, 34, 18}},
    };
    for (const auto& c : cases) EXPECT_EQ(gridCell(area, c.cell), c.expected) << c.cell;
    // Half the size is added to the corner: 76 + 34/2 = 93 and 52 + 18/2 = 61.
    EXPECT_EQ(gridCell(area, 9).centre(), (DesktopPoint{93, 61}));
}

// Actions other than Narrow carry the number 0. A word of the other language yields no command, so
// "五" is unknown in English and "Click" in Chinese.
TEST(GridWords, EachLanguageHasItsPhraseNumbersAndActions) {
    EXPECT_EQ(mouseGridPhrase(RecognitionLanguage::Chinese), "鼠标网格");
    EXPECT_EQ(mouseGridPhrase(RecognitionLanguage::English), "mouse grid");
    EXPECT_EQ(gridCommandOf(RecognitionLanguage::Chinese, "五"),
              (GridCommand{GridAction::Narrow, 5}));
    EXPECT_EQ(gridCommandOf(RecognitionLanguage::English, "nine"),
              (GridCommand{GridAction::Narrow, 9}));
    EXPECT_EQ(gridCommandOf(RecognitionLanguage::Chinese, "拖到这里"),
              (GridCommand{GridAction::DragHere, 0}));
    EXPECT_EQ(gridCommandOf(RecognitionLanguage::English, "right click"),
              (GridCommand{GridAction::RightClick, 0}));
    EXPECT_FALSE(gridCommandOf(RecognitionLanguage::English, "五"));
    EXPECT_FALSE(gridCommandOf(RecognitionLanguage::Chinese, "Click"));
    EXPECT_EQ(mouseGridWords(RecognitionLanguage::Chinese).size(), 14u);
}

// The grid is built on the view and the pointer, so it is declared after them: members are
// constructed in this order and destroyed in reverse.
class GridTest : public ::testing::Test {
protected:
    RecordingGridView view;
    RecordingPointerInput pointer;
    MouseGrid grid{view, pointer};
};

TEST_F(GridTest, NarrowsAgainAndAgainThenClicksAtTheCentreOfTheCurrentCell) {
    grid.open();
    ASSERT_TRUE(view.shown);
    EXPECT_EQ(grid.current(), view.screen);
    grid.carryOut({GridAction::Narrow, 5});
    grid.carryOut({GridAction::Narrow, 3});
    // Cell 5 of the screen starts at (426, 341) and measures 426 by 341. Its cell 3 lies two
    // columns of 142 further right in the same top row, and 341/3 gives the height 113.
    EXPECT_EQ(grid.current(), (ScreenArea{426 + 2 * 142, 341, 142, 113}));
    EXPECT_EQ(view.drawn.back(), grid.current());
    // Taken before the click, because the click closes the grid.
    const DesktopPoint centre = grid.current().centre();
    grid.carryOut({GridAction::Click, 0});
    EXPECT_FALSE(view.shown);
    EXPECT_FALSE(grid.isShown());
    const std::string move = "move " + std::to_string(centre.x) + "," + std::to_string(centre.y);
    EXPECT_EQ(pointer.calls, (Texts{move, "press left", "release left"}));
}

TEST_F(GridTest, EachActionClosesTheGridThenActs) {
    const struct {
        GridAction action;
        Texts calls;
    } cases[] = {
        {GridAction::DoubleClick,
         {"move 640,512", "press left", "release left", "press left", "release left"}},
        {GridAction::RightClick, {"move 640,512", "press right", "release right"}},
        {GridAction::Cancel, {}},
    };
    for (const auto& c : cases) {
        // The rows share one fixture, so the calls of the row before would otherwise be counted
        // again.
        pointer.calls.clear();
        // Opening starts from the whole screen each time, which puts the centre at 1280/2, 1024/2,
        // the 640,512 expected in the rows. Cancel expects no call at all, not even a move.
        grid.open();
        grid.carryOut({c.action, 0});
        EXPECT_FALSE(view.shown);
        EXPECT_EQ(pointer.calls, c.calls);
    }
}

TEST_F(GridTest, DragsWithTheButtonHeldFromThePointerToTheCell) {
    pointer.at = {0, 0};
    grid.open();
    grid.carryOut({GridAction::Narrow, 9});
    // Cell 9 starts at (852, 682) and takes the remainders, so it is 428 by 342 and its centre is
    // 852 + 214, 682 + 171.
    const DesktopPoint to = grid.current().centre();  // (1066, 853)
    grid.carryOut({GridAction::DragHere, 0});
    // Stops the test here if there are too few calls, since the index below counts back from the
    // end.
    ASSERT_GE(pointer.calls.size(), 4u);
    // The press comes first, with no move before it: the drag begins where the pointer already
    // stands.
    EXPECT_EQ(pointer.calls.front(), "press left");
    EXPECT_EQ(pointer.calls[pointer.calls.size() - 2],
              "move " + std::to_string(to.x) + "," + std::to_string(to.y));
    EXPECT_EQ(pointer.calls.back(), "release left");
    EXPECT_GT(pointer.calls.size(), 4u) << "motion between press and release starts a drag";
}

TEST_F(GridTest, ATinyCellStaysAndNothingActsWhileTheGridIsClosed) {
    // Nine pixels shrink to three and then to one, the smallest cell that can still be pointed at.
    view.screen = {0, 0, 9, 9};
    grid.open();
    grid.carryOut({GridAction::Narrow, 1});
    grid.carryOut({GridAction::Narrow, 1});
    EXPECT_EQ(grid.current(), (ScreenArea{0, 0, 1, 1}));
    // Zero names no cell, so the current area must stay as it is.
    grid.carryOut({GridAction::Narrow, 0});
    EXPECT_EQ(grid.current(), (ScreenArea{0, 0, 1, 1}));
    grid.close();
    // Once closed, the grid ignores commands, even a click that would have had a valid area a
    // moment before.
    grid.carryOut({GridAction::Click, 0});
    EXPECT_TRUE(pointer.calls.empty());
}

TEST_F(GridTest, KeysOnTheWindowCarryOutTheSameCommands) {
    grid.open();
    // Checked first because the next line calls the handler; the grid must have registered it with
    // the view by now.
    ASSERT_TRUE(view.handler);
    view.handler({GridAction::Narrow, 1});
    EXPECT_EQ(grid.current(), (ScreenArea{0, 0, 426, 341}));
    view.handler({GridAction::Cancel, 0});
    EXPECT_FALSE(grid.isShown());
}

// --- In the core -------------------------------------------------------------------------

class GridInCore : public ::testing::Test, public CoreFixture {
protected:
    GridInCore() { core.attachMouseGrid(&grid); }
    // The core belongs to the base class and outlives the members declared here. Detaching in the
    // destructor body happens while the grid still exists, so the core is not left with a pointer
    // to a destroyed one.
    ~GridInCore() override { core.attachMouseGrid(nullptr); }
    void startWith(OperatingMode mode) {
        // The scheme has the grid's own phrase bound to a key command. If the scheme were
        // consulted before the grid, that command would leave a line in the journal.
        loadScheme({{"保存", "key_^s"}, {"鼠标网格", "key_never"}});
        core.selectOperatingMode(mode);
        core.startControl();
        ASSERT_TRUE(core.state().started);
        // Drops the phrase list set at the start, so the tests count only the lists set
        // afterwards.
        clearRecords();
    }

    RecordingGridView view;
    RecordingPointerInput pointer;
    MouseGrid grid{view, pointer};
};

TEST_F(GridInCore, ThePhraseOpensTheGridAndOnlyItsWordsAreHeardUntilItCloses) {
    startWith(OperatingMode::CommandMode);
    recognizer.deliver("鼠标网格");
    ASSERT_TRUE(grid.isShown());
    ASSERT_EQ(recognizer.phraseLists.size(), 1u);
    EXPECT_EQ(recognizer.phraseLists.back(), mouseGridWords(RecognitionLanguage::Chinese));
    recognizer.deliver("保存");  // not a grid word: dropped
    recognizer.deliver("九");
    EXPECT_EQ(grid.current(), gridCell(view.screen, 9));
    recognizer.deliver("单击");
    EXPECT_FALSE(grid.isShown());
    // One click is three calls: move, press, release.
    EXPECT_EQ(pointer.calls.size(), 3u);
    EXPECT_TRUE(folder.journal().empty()) << "neither 保存 nor the scheme's 鼠标网格 ran";
    // Closing the grid sets the second list, which brings the scheme's phrases back.
    ASSERT_EQ(recognizer.phraseLists.size(), 2u);
    EXPECT_EQ(recognizer.phraseLists.back().front(), "保存");
    EXPECT_EQ(recognizer.phraseLists.back().size(), 3u + controlPhrases.size())
        << "scheme, grid phrase, control phrases";
}

TEST_F(GridInCore, ClosedByKeysTheSchemeIsHeardAgainAndEnglishHasItsOwnWords) {
    core.selectLanguage(RecognitionLanguage::English);
    startWith(OperatingMode::MixedMode);
    recognizer.deliver("mouse grid");
    ASSERT_TRUE(grid.isShown());
    EXPECT_EQ(recognizer.phraseLists.back(), mouseGridWords(RecognitionLanguage::English));
    // Cancelled through the window, not by voice: the core has to learn of the closing from the
    // grid itself to restore the phrase list.
    view.handler({GridAction::Cancel, 0});
    EXPECT_FALSE(grid.isShown());
    EXPECT_EQ(recognizer.phraseLists.back().front(), "保存");
    EXPECT_TRUE(clipboard.history().empty()) << "mixed mode typed nothing";
}

TEST_F(GridInCore, DictationTypesThePhraseAndAPauseDropsIt) {
    startWith(OperatingMode::TextMode);
    recognizer.deliver("鼠标网格");
    EXPECT_FALSE(grid.isShown());
    EXPECT_EQ(clipboard.text(), "鼠标网格");
    // In command mode the phrase would open the grid, so only the pause can be what stops it
    // below.
    core.selectOperatingMode(OperatingMode::CommandMode);
    core.pauseControl();
    recognizer.deliver("鼠标网格");
    EXPECT_FALSE(grid.isShown());
}

}  // namespace
}  // namespace orvoca::test

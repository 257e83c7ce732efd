// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstring>

#include "tests/x11/automation/client_fixture.h"

namespace orvoca::test {
namespace {

class Windows : public ClientFixture {
protected:
    Window w() const { return client->window(); }
    // The 256 bytes hold the longest title the call gives, 255 bytes, and its zero byte.
    std::string activeTitle() const {
        char buffer[256];
        AUTOIT_WinGetActiveTitle(buffer);
        return buffer;
    }
};

TEST_F(Windows, MaximizesAndMinimizesByTitle) {
    AUTOIT_WinMaximize(title().c_str(), "");
    // The window manager acts on requests in its own time, so the state is polled. Maximising both
    // ways shows as two separate state atoms, and one alone would be only half of it.
    EXPECT_TRUE(waitUntil([&] {
        return observer.hasNetWmState(w(), "_NET_WM_STATE_MAXIMIZED_VERT") &&
               observer.hasNetWmState(w(), "_NET_WM_STATE_MAXIMIZED_HORZ");
    }));
    AUTOIT_WinMinimize(title().c_str(), "");
    EXPECT_TRUE(waitUntil([&] { return observer.wmState(w()) == kIconicState; }));
    // Maximising brings a minimised window back.
    AUTOIT_WinMaximize(title().c_str(), "");
    // The state property and the mapping can change at different moments, so both must hold in the
    // same poll.
    EXPECT_TRUE(waitUntil(
        [&] { return observer.wmState(w()) == kNormalState && observer.isViewable(w()); }));
}

TEST_F(Windows, AsksTheWindowToCloseAsItsCloseBoxDoes) {
    AUTOIT_WinClose(title().c_str(), "");
    EXPECT_TRUE(client->waitFor([&] { return client->closeRequests() == 1; }));
}

TEST_F(Windows, HidesAndShowsAgainByTitle) {
    AUTOIT_WinHide(title().c_str(), "");
    // Hiding goes further than minimising: the window must also leave the window manager's list,
    // where a minimised one stays.
    EXPECT_TRUE(waitUntil([&] { return !observer.isViewable(w()) && !observer.isManaged(w()); }));
    AUTOIT_WinShow(title().c_str(), "");
    EXPECT_TRUE(waitUntil([&] { return observer.isViewable(w()) && observer.isManaged(w()); }));
}

TEST_F(Windows, MinimizesEveryNormalWindow) {
    ClientWindow second("第二个窗口");
    // The second window has to reach the normal state first, or the call could come before the
    // window manager holds it.
    ASSERT_TRUE(waitUntil([&] { return observer.wmState(second.window()) == kNormalState; }));
    AUTOIT_WinMinimizeAll();
    EXPECT_TRUE(waitUntil([&] {
        return observer.wmState(w()) == kIconicState &&
               observer.wmState(second.window()) == kIconicState;
    }));
}

TEST_F(Windows, TitlesNoWindowBearsDoNothing) {
    ClientWindow other("其他");
    ASSERT_TRUE(observer.activate(w()));
    // Neither a part of a title nor a longer one counts; only the whole title.
    for (const char* wrong : {"测试窗口", "测试窗口 client ", "", "其他 "}) {
        AUTOIT_WinMinimize(wrong, "");
        AUTOIT_WinHide(wrong, "");
        AUTOIT_WinClose(wrong, "");
        AUTOIT_WinMaximize(wrong, "");
    }
    // Null for both arguments must be taken as a title that matches nothing; the checks below
    // cover this call too.
    AUTOIT_WinMinimize(nullptr, nullptr);
    // A change that was caused would be in place once this later one is.
    AUTOIT_WinMinimize("其他", "");
    // Works as a fence: the requests above went out earlier, so once this window is minimised the
    // checks on w() can look at once instead of waiting for something that should not happen.
    ASSERT_TRUE(waitUntil([&] { return observer.wmState(other.window()) == kIconicState; }));
    EXPECT_EQ(observer.wmState(w()), kNormalState);
    EXPECT_TRUE(observer.isViewable(w()));
    EXPECT_FALSE(observer.hasNetWmState(w(), "_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_EQ(client->closeRequests(), 0);
}

TEST_F(Windows, WindowsTheManagerDoesNotHoldAndEmptyTitlesMatchNothing) {
    // Each window bears exactly a title used below, so a search by title alone would find it. The
    // first must be passed over for its empty title, the second because the window manager does
    // not hold it.
    const Window untitled = observer.createUnmappedWindow("");
    const Window unmanaged = observer.createUnmappedWindow("幽灵");
    for (const char* title : {"", "幽灵"}) {
        AUTOIT_WinMaximize(title, "");
        AUTOIT_WinShow(title, "");
    }
    // A change that was caused would be in place once this later one is.
    AUTOIT_WinMinimize(title().c_str(), "");
    ASSERT_TRUE(waitUntil([&] { return observer.wmState(w()) == kIconicState; }));
    EXPECT_FALSE(observer.isViewable(untitled));
    EXPECT_FALSE(observer.isViewable(unmanaged));
}

TEST_F(Windows, GivesTheActiveTitle) {
    // Holds only while the fixture's client is the active window; the second half then shows that
    // the title follows the activation.
    EXPECT_EQ(activeTitle(), title());
    ClientWindow other("其他");
    ASSERT_TRUE(observer.activate(other.window()));
    EXPECT_EQ(activeTitle(), "其他");
}

// The first string of each pair is the window's full title, the second what the active-title call
// must give for it.
class LongTitle : public Windows,
                  public ::testing::WithParamInterface<std::pair<std::string, std::string>> {
protected:
    std::string title() const override { return GetParam().first; }
};

// Whole titles are needed elsewhere, but a title cut at 255 bytes must still match the longer one
// it came from, so that a script can pass back what it was given. The active title is read once,
// while the window is active, and used for both calls.
TEST_P(LongTitle, TheCutTitleStillFindsItsWindow) {
    char buffer[256];
    AUTOIT_WinGetActiveTitle(buffer);
    AUTOIT_WinMinimize(buffer, "");
    EXPECT_TRUE(waitUntil([&] { return observer.wmState(w()) == kIconicState; }));
    AUTOIT_WinMaximize(buffer, "");
    EXPECT_TRUE(waitUntil(
        [&] { return observer.wmState(w()) == kNormalState && observer.isViewable(w()); }));
}

TEST_P(LongTitle, IsCutTo255BytesAtACharacterBoundary) {
    char buffer[512];
    // Fills the buffer with a byte that no title here contains, so that any write past the end
    // shows up.
    std::memset(buffer, 0x7F, sizeof buffer);
    AUTOIT_WinGetActiveTitle(buffer);
    const std::string expected = GetParam().second;
    EXPECT_EQ(std::string(buffer), expected);
    // Nothing is written past the zero byte.
    for (std::size_t i = expected.size() + 1; i < sizeof buffer; ++i)
        ASSERT_EQ(buffer[i], 0x7F) << i;
}

// Chinese characters take 3 bytes in UTF-8 and the emoji 4. After 252 letters one Chinese
// character ends exactly at 255 and stays; after 253 or 254 it would end at 256 or 257 and is
// dropped whole. The emoji fits after 251 letters (255) but not after 252 (256).
INSTANTIATE_TEST_SUITE_P(
    Titles, LongTitle,
    ::testing::Values(std::pair{std::string(300, 'a'), std::string(255, 'a')},
                      std::pair{std::string(252, 'a') + "中文", std::string(252, 'a') + "中"},
                      std::pair{std::string(253, 'a') + "中文", std::string(253, 'a')},
                      std::pair{std::string(254, 'a') + "中文", std::string(254, 'a')},
                      std::pair{std::string(251, 'a') + "😀x", std::string(251, 'a') + "😀"},
                      std::pair{std::string(252, 'a') + "😀x", std::string(252, 'a')}));

}  // namespace
}  // namespace orvoca::test

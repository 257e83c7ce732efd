// SPDX-License-Identifier: GPL-3.0-or-later
// Schemes that follow the active program on a real X server: two Qt programs of different
// window classes, the X11 watch of the active window, the core, and libcontrol.so typing the
// command's keys into whichever program is active.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/x11/x11_active_window_watch.h"
#include "tests/support/follow_rig.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/x11/x_observer.h"
#include "tests/x11/paste/target_process.h"

namespace orvoca::test {
namespace {

[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QGuiApplication>);

class ProgramFollow : public FollowRig {
protected:
    void SetUp() override {
        ASSERT_TRUE(watch);
        startFollowing(*watch);
    }
    // Starts a program whose windows have that class and waits until it is shown.
    std::unique_ptr<TargetProcess> start(const std::string& applicationName) {
        auto target = std::make_unique<TargetProcess>(applicationName);
        const auto window = target->next("ready");
        if (!window) return nullptr;
        windows.push_back(std::stoul(*window));
        return target;
    }

    std::unique_ptr<ActiveWindowWatch> watch = connectX11ActiveWindowWatch();
    XObserver observer;
    std::vector<unsigned long> windows;
};

TEST_F(ProgramFollow, TheSamePhraseRunsTheCommandOfTheActiveProgramsScheme) {
    const auto terminal = start("gnome-terminal");  // bound as Gnome-terminal: case is no matter
    const auto editor = start("texteditor");        // bound to nothing
    ASSERT_TRUE(terminal && editor);

    ASSERT_TRUE(observer.activate(windows[0]));
    ASSERT_TRUE(followed("终端"));
    EXPECT_TRUE(hears("清屏"));
    recognizer.deliver("复制");
    EXPECT_EQ(terminal->next("key"), "Ctrl+Shift+C");

    ASSERT_TRUE(observer.activate(windows[1]));
    ASSERT_TRUE(followed(""));
    EXPECT_FALSE(hears("清屏"));
    recognizer.deliver("复制");
    EXPECT_EQ(editor->next("key"), "Ctrl+C");

    // And back: each activation is followed, not only the first.
    ASSERT_TRUE(observer.activate(windows[0]));
    ASSERT_TRUE(followed("终端"));
    EXPECT_TRUE(hears("清屏"));
}

}  // namespace
}  // namespace orvoca::test

// SPDX-License-Identifier: GPL-3.0-or-later
// Schemes that follow the active program on a Wayland compositor: two test clients of different
// app ids, the watch that asks the real libcontrol.so for the active class, the core, and the
// library typing the command's keys into whichever client is active.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/follow_rig.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/wayland/wayland_client.h"
#include "windows/polling_active_window_watch.h"

namespace orvoca::test {
namespace {

[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QCoreApplication>);

constexpr const char* kTerminal = "终端 terminal";
constexpr const char* kEditor = "编辑器 editor";

class ProgramFollowOnWayland : public FollowRig {
protected:
    void SetUp() override { startFollowing(watch); }
    // Activates the window through the library, as a window command would, and waits until the
    // core follows it.
    bool activateAndFollow(WaylandClient& client, const char* title, const std::string& scheme) {
        parts.automation.winShow(title);
        return followed(scheme) && client.waitUntilActive();
    }
    // The client saw that key pressed with those modifiers ("press C CS").
    static bool pressed(WaylandClient& client, const std::string& event) {
        return client.waitFor([&] {
            const auto& events = client.keyEvents();
            return std::find(events.begin(), events.end(), event) != events.end();
        });
    }

    PollingActiveWindowWatch watch{parts.automation};
};

TEST_F(ProgramFollowOnWayland, TheSamePhraseRunsTheCommandOfTheActiveProgramsScheme) {
    // The app id as a Qt program sets it, bound as Gnome-terminal: case is no matter.
    WaylandClient terminal(kTerminal, "gnome-terminal");
    WaylandClient editor(kEditor, "texteditor");  // bound to nothing
    ASSERT_TRUE(editor.waitUntilActive());

    ASSERT_TRUE(activateAndFollow(terminal, kTerminal, "终端"));
    EXPECT_TRUE(hears("清屏"));
    recognizer.deliver("复制");
    EXPECT_TRUE(pressed(terminal, "press C CS"));

    ASSERT_TRUE(activateAndFollow(editor, kEditor, ""));
    EXPECT_FALSE(hears("清屏"));
    recognizer.deliver("复制");
    EXPECT_TRUE(pressed(editor, "press c C"));

    // And back: each activation is followed, not only the first.
    ASSERT_TRUE(activateAndFollow(terminal, kTerminal, "终端"));
    EXPECT_TRUE(hears("清屏"));
}

}  // namespace
}  // namespace orvoca::test

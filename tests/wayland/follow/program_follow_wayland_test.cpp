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

#include "core/core_assembly.h"
#include "platform/fake/fake_recognizer.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/fake/memory_settings.h"
#include "platform/fake/queued_step_scheduler.h"
#include "platform/fake/recording_desktop_shell.h"
#include "platform/fake/scripted_dialogs.h"
#include "schemes/program_bindings.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/recording_voice_control_view.h"
#include "tests/support/test_program_folder.h"
#include "tests/support/wayland/wayland_client.h"
#include "windows/polling_active_window_watch.h"

namespace orvoca::test {
namespace {

[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QCoreApplication>);

class NoBuiltIns final : public BuiltInRunner {
public:
    void runBuiltIn(const std::string&) override {}
};

// A program folder whose automation library is the real one of the build.
struct RealLibraryFolder {
    RealLibraryFolder() {
        folder.removeAutomationLibrary();
        std::filesystem::create_symlink(
            std::filesystem::path(std::getenv("ORVOCA_PROGRAM_DIR")) / "libcontrol.so",
            folder.path() / "libcontrol.so");
    }
    TestProgramFolder folder;
};

constexpr const char* kTerminal = "终端 terminal";
constexpr const char* kEditor = "编辑器 editor";

class ProgramFollowOnWayland : public ::testing::Test {
protected:
    void SetUp() override {
        watch.setChangeHandler([this](const std::string& c) { core.followActiveWindow(c); });
        makeScheme("终端", {{"复制", "key_^+c"}, {"清屏", "key_^l"}});
        ASSERT_TRUE(writeProgramBindings(parts.paths, "0", {{"Gnome-terminal", "终端"}}));
        makeScheme("办公", {{"复制", "key_^c"}});
        ASSERT_TRUE(parts.store.openScheme(parts.paths.schemeFile("0", "办公")));
        core.setCurrentSchemeName("办公");
        core.startControl();
        ASSERT_TRUE(core.state().started);
    }
    void TearDown() override { watch.setChangeHandler(nullptr); }

    void makeScheme(const std::string& name, const std::vector<CommandEntry>& entries) {
        ASSERT_TRUE(parts.store.createScheme("0", name));
        SchemeStore other(parts.paths);
        ASSERT_TRUE(other.openScheme(parts.paths.schemeFile("0", name)));
        for (const auto& e : entries) ASSERT_TRUE(other.appendEntry(e.voiceText, e.commandText));
    }
    // Activates the window through the library, as a window command would, and waits until the
    // core follows it.
    bool activateAndFollow(WaylandClient& client, const char* title, const std::string& scheme) {
        parts.automation.winShow(title);
        return processEventsUntil([&] { return core.programSchemeName() == scheme; },
                                  std::chrono::seconds(10)) &&
               client.waitUntilActive();
    }
    bool hears(const std::string& phrase) const {
        const auto& list = recognizer.phraseLists.back();
        return std::find(list.begin(), list.end(), phrase) != list.end();
    }
    // The client saw that key pressed with those modifiers ("press C CS").
    static bool pressed(WaylandClient& client, const std::string& event) {
        return client.waitFor([&] {
            const auto& events = client.keyEvents();
            return std::find(events.begin(), events.end(), event) != events.end();
        });
    }

    RealLibraryFolder library;
    MemoryClipboard clipboard;
    RecordingDesktopShell shell;
    RecordingHyperlink hyperlink;
    MemorySettings settings;
    QueuedStepScheduler steps;
    ScriptedDialogs dialogs;
    CoreAssembly parts{library.folder.path(),
                       {clipboard, shell, hyperlink, settings, steps, dialogs},
                       [](const AutomationBinding&) { return std::make_unique<NoBuiltIns>(); }};
    RecordingVoiceControlView view;
    FakeRecognizer recognizer;
    VoiceControl core{parts.services(recognizer, view)};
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

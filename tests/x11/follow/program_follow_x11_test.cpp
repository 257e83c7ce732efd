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

#include "core/core_assembly.h"
#include "platform/fake/fake_recognizer.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/fake/memory_settings.h"
#include "platform/fake/queued_step_scheduler.h"
#include "platform/fake/recording_desktop_shell.h"
#include "platform/fake/scripted_dialogs.h"
#include "platform/linux/x11/x11_active_window_watch.h"
#include "schemes/program_bindings.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/recording_voice_control_view.h"
#include "tests/support/test_program_folder.h"
#include "tests/support/x11/x_observer.h"
#include "tests/x11/paste/target_process.h"

namespace orvoca::test {
namespace {

[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QGuiApplication>);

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

class ProgramFollow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(watch);
        watch->setChangeHandler([this](const std::string& c) { core.followActiveWindow(c); });
        makeScheme("终端", {{"复制", "key_^+c"}, {"清屏", "key_^l"}});
        ASSERT_TRUE(writeProgramBindings(parts.paths, "0", {{"Gnome-terminal", "终端"}}));
        makeScheme("办公", {{"复制", "key_^c"}});
        ASSERT_TRUE(parts.store.openScheme(parts.paths.schemeFile("0", "办公")));
        core.setCurrentSchemeName("办公");
        core.startControl();
        ASSERT_TRUE(core.state().started);
    }
    void TearDown() override { watch->setChangeHandler(nullptr); }

    void makeScheme(const std::string& name, const std::vector<CommandEntry>& entries) {
        ASSERT_TRUE(parts.store.createScheme("0", name));
        SchemeStore other(parts.paths);
        ASSERT_TRUE(other.openScheme(parts.paths.schemeFile("0", name)));
        for (const auto& e : entries) ASSERT_TRUE(other.appendEntry(e.voiceText, e.commandText));
    }
    // Starts a program whose windows have that class and waits until it is shown.
    std::unique_ptr<TargetProcess> start(const std::string& applicationName) {
        auto target = std::make_unique<TargetProcess>(applicationName);
        const auto window = target->next("ready");
        if (!window) return nullptr;
        windows.push_back(std::stoul(*window));
        return target;
    }
    bool followed(const std::string& scheme) {
        return processEventsUntil([&] { return core.programSchemeName() == scheme; },
                                  std::chrono::seconds(10));
    }
    bool hears(const std::string& phrase) const {
        const auto& list = recognizer.phraseLists.back();
        return std::find(list.begin(), list.end(), phrase) != list.end();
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

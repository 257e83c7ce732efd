// SPDX-License-Identifier: GPL-3.0-or-later
// A batch through the dispatcher on Qt's event loop: the loop runs between its lines.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>
#include <fstream>

#include "commands/command_dispatcher.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/fake/recording_desktop_shell.h"
#include "platform/fake/scripted_dialogs.h"
#include "platform/linux/qt/qt_step_scheduler.h"
#include "tests/support/qt_test_application.h"

namespace orvoca {
namespace {

// Checks that steps posted to the scheduler run from Qt's event loop, in order, and not inside the
// call that posts them. The application object is registered as a global test environment during
// static initialization, so it is in place before the first test; GoogleTest owns and deletes it.
// One test sends a batch file through the dispatcher and compares timer ticks between its lines,
// the other covers order and the scheduler's end of life.
[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QCoreApplication>);

// Notes, for each built-in command run, how often a timer of the event loop had fired by then.
class TickNotingBuiltIns final : public BuiltInRunner {
public:
    explicit TickNotingBuiltIns(const int& ticks) : ticks_(ticks) {}
    void runBuiltIn(const std::string&) override { ticksSeen.push_back(ticks_); }
    std::vector<int> ticksSeen;

private:
    // A reference, not a copy, so that each run reads the current count; the counter must outlive
    // this object.
    const int& ticks_;
};

TEST(QtStepScheduler, TheEventLoopRunsBetweenTheLinesOfABatch) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path programFolder = folder.path().toStdString();
    std::filesystem::create_directory(programFolder / "bat");
    constexpr int kLines = 20;
    {
        std::ofstream batch(programFolder / "bat" / "长");
        for (int i = 0; i < kLines; ++i) batch << "com_暂停\r\n";
    }
    int ticks = 0;
    QTimer timer;
    // An interval of 0 lets the timer fire whenever the loop comes round, so ticks stands for
    // turns of the event loop.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();

    AutomationBinding automation(programFolder);  // no library: silent
    MemoryClipboard clipboard;
    RecordingDesktopShell shell;
    RecordingHyperlink hyperlink;
    TickNotingBuiltIns builtIns(ticks);
    QtStepScheduler steps;
    ScriptedDialogs dialogs;
    CommandDispatcher dispatcher({automation, clipboard, shell, hyperlink, builtIns,
                                  DataPaths(programFolder), steps, dialogs});
    dispatcher.executeCommand("bat_长");
    // executeCommand returns before the first line has run; the lines wait until events are
    // processed below.
    EXPECT_TRUE(builtIns.ticksSeen.empty());
    ASSERT_TRUE(processEventsUntil([&] { return builtIns.ticksSeen.size() == kLines; },
                                   std::chrono::seconds(20)));
    for (std::size_t i = 1; i < builtIns.ticksSeen.size(); ++i) {
        // Strictly greater: notes of 4, 5, 6 pass, while 4, 4 would mean that two lines ran
        // without the loop turning between them.
        EXPECT_GT(builtIns.ticksSeen[i], builtIns.ticksSeen[i - 1]) << "line " << i;
    }
}

TEST(QtStepScheduler, StepsRunInOrderAndThoseLeftAtItsEndNever) {
    std::vector<int> ran;
    {
        QtStepScheduler steps;
        for (int i = 0; i < 3; ++i) steps.post([&ran, i] { ran.push_back(i); });
        ASSERT_TRUE(processEventsUntil([&] { return ran.size() == 3; }, std::chrono::seconds(5)));
        // Posted just before the scheduler is destroyed, with no turn of the loop in between, so
        // 99 must not reach the list.
        steps.post([&ran] { ran.push_back(99); });
    }
    // The condition is never true, so the loop runs for the full 100 ms and gives a leftover step
    // its chance to show up. The result carries no information and is ignored.
    processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace orvoca

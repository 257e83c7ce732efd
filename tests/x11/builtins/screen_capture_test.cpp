// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QScreen>
#include <cstdlib>

#include "commands/automation_binding.h"
#include "commands/builtin_commands.h"
#include "platform/fake/fixed_desktop_folder.h"
#include "platform/fake/recording_desktop_shell.h"
#include "platform/fake/recording_power_control.h"
#include "platform/fake/scripted_audio_input.h"
#include "platform/fake/scripted_dialogs.h"
#include "platform/linux/os/desktop_equivalents.h"
#include "platform/linux/os/wave_file_recorder.h"
#include "platform/linux/qt/qt_screen_capture.h"
#include "platform/linux/qt/qt_text.h"
#include "tests/support/test_program_folder.h"
#include "tests/x11/builtins/private_x_server.h"

namespace orvoca::test {
namespace {

// Odd sizes, so that a swapped or fixed size cannot pass.
constexpr int kWidth = 1031;
constexpr int kHeight = 613;

TEST(ScreenCaptureOnX, WritesTheWholeScreenAsJpegUnderAFreeName) {
    PrivateXServer server(kWidth, kHeight);
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    // Qt chooses its platform plugin and connects to the display while the application object is
    // built, so both variables must be set before that.
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int argc = 1;
    char name[] = "screen_capture_test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    // Shows that Qt is really on the private server, so the picture sizes checked below mean
    // something.
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(kWidth, kHeight));

    TestProgramFolder folder;
    const auto desktop = folder.path() / utf8Path("桌面");
    // Takes number 0 before the first capture, so the captures must move on to 1 and then 2.
    folder.writeFile(utf8Path("桌面/快照0.jpg"), "taken");
    AutomationBinding automation(folder.path());
    RecordingDesktopShell shell;
    DesktopEquivalents equivalents(shell, DesktopPlaces{});
    RecordingHyperlink hyperlink;
    ScriptedDialogs dialogs;
    FixedDesktopFolder desktopFolder(desktop);
    QtScreenCapture screen;
    ScriptedAudioInput microphone;
    WaveFileRecorder recorder(microphone);
    RecordingPowerControl power;
    // Declared after everything it is given, so it is destroyed before them.
    BuiltInCommands builtIns(BuiltInServices{automation, equivalents, hyperlink, dialogs,
                                             desktopFolder, screen, recorder, power});

    // Run twice so that the second capture also has to step over a file the first one made.
    builtIns.runBuiltIn("抓屏");
    builtIns.runBuiltIn("抓屏");

    for (const char* file : {"快照1.jpg", "快照2.jpg"}) {
        QImageReader reader(qPath(desktop / utf8Path(file)));
        // The format comes from a reader that accepted the file's content, so another format under
        // a .jpg name fails here.
        EXPECT_EQ(reader.format(), "jpeg") << file;
        const QImage picture = reader.read();
        // A picture that could not be read is null and has size 0 by 0, so a broken file fails
        // here as well.
        EXPECT_EQ(picture.size(), QSize(kWidth, kHeight)) << file;
    }
    // The file that was there first must keep its content: a capture may not overwrite it.
    QFile taken(qPath(desktop / utf8Path("快照0.jpg")));
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "taken");
    EXPECT_EQ(folder.journal(), std::vector<std::string>{});
}

// Relies on no application object being alive. The one in the test above is a local and is gone
// when that test ends, so this holds in either order. The capture must then report failure and
// leave no file behind.
TEST(ScreenCaptureOnX, WithoutAGuiApplicationNothingIsWritten) {
    TestProgramFolder folder;
    QtScreenCapture screen;
    EXPECT_FALSE(screen.saveScreenAsJpeg(folder.path() / "none.jpg"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "none.jpg"));
}

}  // namespace
}  // namespace orvoca::test

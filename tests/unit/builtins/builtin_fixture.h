// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built-in commands over the journal automation library, the real desktop equivalents on a
// recording shell, a WAVE recorder on a scripted microphone and recording doubles for the rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "commands/automation_binding.h"
#include "commands/builtin_commands.h"
#include "platform/fake/fixed_desktop_folder.h"
#include "platform/fake/recording_desktop_shell.h"
#include "platform/fake/recording_power_control.h"
#include "platform/fake/recording_screen_capture.h"
#include "platform/fake/scripted_audio_input.h"
#include "platform/fake/scripted_dialogs.h"
#include "platform/linux/os/desktop_equivalents.h"
#include "platform/linux/os/wave_file_recorder.h"
#include "tests/support/test_program_folder.h"

namespace orvoca::test {

inline const DesktopPlaces kTestPlaces{"/home/user",
                                       utf8Path("/home/user/文档"),
                                       utf8Path("/home/user/.config/Tavro软件系列/Orvoca.ini"),
                                       {}};

class BuiltInTest : public ::testing::Test {
protected:
    // Runs after the members are constructed, so the variables are not yet set while the
    // automation library is being bound.
    void SetUp() override {
        setenv("ORVOCA_JOURNAL_MOUSE_X", "100", 1);
        setenv("ORVOCA_JOURNAL_MOUSE_Y", "50", 1);
        setActiveTitle("无标题 - 记事本");
        // A GNOME-like desktop.
        shell.installed = {"xdg-open",
                           "gio",
                           "nautilus",
                           "gnome-control-center",
                           "gnome-system-monitor",
                           "x-www-browser",
                           "system-config-printer"};
    }
    void TearDown() override {
        // The environment outlives the fixture, so values left here would reach later tests in the
        // same program.
        unsetenv("ORVOCA_JOURNAL_MOUSE_X");
        unsetenv("ORVOCA_JOURNAL_MOUSE_Y");
        unsetenv("ORVOCA_JOURNAL_ACTIVE_TITLE");
    }

    // May be called again in mid-test; the next command that asks for the active title sees the
    // new one.
    static void setActiveTitle(const std::string& title) {
        setenv("ORVOCA_JOURNAL_ACTIVE_TITLE", title.c_str(), 1);
    }
    void run(const std::string& name) { builtIns.runBuiltIn(name); }
    std::vector<std::string> journal() const { return folder.journal(); }

    // Names of the files on the desktop, sorted.
    std::vector<std::string> desktopFiles() const {
        std::vector<std::string> names;
        std::error_code ec;
        // With the error code a desktop folder that does not exist yet gives an empty list and no
        // exception.
        for (const auto& entry : std::filesystem::directory_iterator(desktop, ec)) {
            const auto u8 = entry.path().filename().u8string();
            names.emplace_back(u8.begin(), u8.end());
        }
        // Directory iteration has no fixed order, and the tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are constructed in this order, and later ones use earlier ones: the folder gives the
    // paths, and builtIns comes last because it receives all the services. Keep that order when
    // adding a member.
    TestProgramFolder folder;
    std::filesystem::path desktop = folder.path() / utf8Path("桌面");
    AutomationBinding automation{folder.path()};
    RecordingDesktopShell shell;
    DesktopEquivalents equivalents{shell, kTestPlaces};
    RecordingHyperlink hyperlink;
    ScriptedDialogs dialogs;
    FixedDesktopFolder desktopFolder{desktop};
    RecordingScreenCapture screen;
    ScriptedAudioInput microphone;
    WaveFileRecorder recorder{microphone};
    RecordingPowerControl power;
    BuiltInCommands builtIns{BuiltInServices{automation, equivalents, hyperlink, dialogs,
                                             desktopFolder, screen, recorder, power}};
};

}  // namespace orvoca::test

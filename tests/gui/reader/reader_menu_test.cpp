// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTemporaryDir>

#include "platform/fake/recording_text_to_speech.h"
#include "platform/linux/os/desktop_entry_menu.h"
#include "reader/reader_window.h"
#include "tests/gui/support/window_harness.h"

namespace orvoca::test {
namespace {

// Follows the menu entry through the harness's handler to the reader window, which uses the
// harness's own settings and dialogs.
TEST(ReaderMenuEntry, OpensTheReaderWindowModallyAndItsVoiceGoesWithIt) {
    WindowHarness h;
    QTemporaryDir applications;
    DesktopEntryMenu menu("/opt/voicecontrol", applications.path().toStdString());
    auto journal = std::make_shared<RecordingTextToSpeech::Journal>();
    // The journal is shared with the voice and outlives it, so the release can still be read once
    // the window is gone.
    const ReaderServices reader{h.settings, h.dialogs, menu, [&] {
                                    return std::make_unique<RecordingTextToSpeech>(
                                        journal, std::vector<std::string>{"English (America)"});
                                }};
    h.onOpenReader = [&](QWidget& parent) { openReaderWindow(reader, &parent); };
    QAction* entry =
        menuEntry(h.window.menuBar(), QStringLiteral("附加功能"), QString::fromUtf8("语音朗读"));
    ASSERT_NE(entry, nullptr);
    // The window is modal and trigger() waits for it, so the call has to run inside the helper
    // that closes it.
    EXPECT_EQ(closingModals([&] { entry->trigger(); }), std::vector<std::string>{"语音朗读"});
    ASSERT_FALSE(journal->empty());
    EXPECT_EQ(journal->back(), "release");
}

}  // namespace
}  // namespace orvoca::test

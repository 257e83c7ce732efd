// SPDX-License-Identifier: GPL-3.0-or-later
// Phrases "spoken" through the text recognizer's channel drive the real core, store and
// dispatcher; the journal automation library records what reached the desktop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/automation_binding.h"
#include "commands/command_dispatcher.h"
#include "core/voice_control.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/fake/memory_settings.h"
#include "platform/fake/recording_desktop_shell.h"
#include "schemes/scheme_store.h"
#include "speech/text/text_recognizer.h"
#include "tests/support/core_fixture.h"
#include "tests/support/qt_event_loop.h"
#include "tests/support/recording_voice_control_view.h"
#include "tests/support/test_program_folder.h"

namespace orvoca::test {
namespace {

using Texts = std::vector<std::string>;

// CoreRig brings the parts that the core works on, such as the store, the settings, the clipboard
// and the program folder with its journal; the test adds the recognizer and the core itself.
class SpeakToCore : public ::testing::Test, public CoreRig {};

TEST_F(SpeakToCore, PhrasesOnTheChannelRunCommandsSwitchModeAndType) {
    ensureCoreApplication();
    const std::string channel = (folder.path() / "say.sock").string();
    // The recognizer is declared before the core that is given it, so it is also destroyed after
    // it. The channel lies in the test's own folder, apart from that of a running program.
    TextRecognizer recognizer{settings, channel};
    VoiceControl core{services(recognizer)};

    ASSERT_TRUE(store.createScheme("0", "办公"));
    ASSERT_TRUE(store.openScheme(store.paths().schemeFile("0", "办公")));
    ASSERT_TRUE(store.appendEntry("保存", "key_^s"));
    ASSERT_TRUE(store.appendEntry("回车", "key_{ENTER}"));
    // The same voice text a second time: the first entry has to win, so this command must not
    // reach the journal. The phrase list still counts it, which makes three entries below.
    ASSERT_TRUE(store.appendEntry("保存", "key_never"));
    core.setCurrentSchemeName("办公");
    core.startControl();
    ASSERT_TRUE(core.state().started);
    ASSERT_EQ(recognizer.phraseList().size(), 3u + phraseListControlPhrases.size());

    for (const char* phrase : {"保存", "不在方案里", "回车", "语音打字", "你好，世界"}) {
        ASSERT_TRUE(sendPhraseToTextRecognizer(phrase, 2000, channel)) << phrase;
    }
    // Five phrases give three journal lines: the unknown one sends nothing and 语音打字 only switches
    // the mode. The last one, now in text mode, is put on the clipboard and pasted with ^v.
    ASSERT_TRUE(processEventsUntil([&] { return folder.journal().size() >= 3; }));

    EXPECT_EQ(folder.journal(), (Texts{"Send\t^s", "Send\t{ENTER}", "Send\t^v"}));
    EXPECT_EQ(clipboard.text(), "你好，世界");
    EXPECT_EQ(core.currentOperatingMode(), OperatingMode::TextMode);
    EXPECT_EQ(settings.stored(Setting::OperatingMode), "2");
    EXPECT_TRUE(core.state().started);
    // The history says what each line did, newest first; the text recognizer gives no score.
    std::vector<std::string> outcomes;
    for (const auto& r : core.history().records()) {
        outcomes.push_back(r.text + " | " + r.scheme + " | " + r.outcome);
        EXPECT_FALSE(r.score.has_value());
    }
    EXPECT_EQ(outcomes, (Texts{"你好，世界 |  | 打字", "语音打字 |  | 控制：语音打字",
                               "回车 | 办公 | key_{ENTER}", "不在方案里 |  | 方案中没有此语音文字",
                               "保存 | 办公 | key_^s"}));

    // Text mode is still on here, yet this phrase must be taken as a control phrase and not be
    // typed.
    ASSERT_TRUE(sendPhraseToTextRecognizer("停止控制", 2000, channel));
    ASSERT_TRUE(processEventsUntil([&] { return !core.state().started; }));
    ASSERT_TRUE(sendPhraseToTextRecognizer("不再打字", 2000, channel));
    // That nothing happens cannot be waited for, so the event loop gets a fixed time in which a
    // wrong phrase would show up.
    processEventsFor(300);
    EXPECT_EQ(folder.journal().size(), 3u) << "nothing is heard after the stop";
    EXPECT_EQ(view.controlState, "未开始");
}

}  // namespace
}  // namespace orvoca::test

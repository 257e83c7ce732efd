// SPDX-License-Identifier: GPL-3.0-or-later
// The control phrases, modes and status texts of recognition dispatch, end to end: each phrase
// is spoken by orvoca-say over the text recognizer's channel to one running program (its object
// graph, main window and a real modal box), and what the program shows and does is compared with
// a table.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "speech/text/text_recognizer.h"
#include "tests/gui/support/window_harness.h"
#include "windows/qt_dialogs.h"

// Freed memory is overwritten, so that Qt's own code fails at once when it reads an object
// freed under it (the sanitizer does not watch inside Qt).
extern "C" const char* __asan_default_options() {
    return "max_free_fill_size=1048576:free_fill_byte=255";
}

namespace orvoca::test {
namespace {

using Texts = std::vector<std::string>;

// One running voicecontrol as main() wires it, but with the text recognizer on a private channel.
struct SpokenProgram {
    ~SpokenProgram() { program.core.store.closeScheme(); }

    // Before every widget: the application, and the settings file emptied.
    struct KnownState {
        KnownState() {
            application();
            clearStoredSettings();
        }
    } knownState;

    TestProgramFolder folder;
    QtSettings settings;
    ScriptedDialogs dialogs;
    std::string channel = (folder.path() / "say.sock").string();
    TextRecognizer recognizer{settings, channel};
    MemoryClipboard clipboard;
    RecordingDesktopShell desktop;
    RecordingHyperlink hyperlink;
    QtHttpClient http;
    NoEditorAids editorAids;
    RecordingPointerInput pointer;
    ScriptedActiveWindow activeWindow;
    MemoryAutostart autostart;
    std::function<void(const std::string&)> onBuiltIn;
    VoicecontrolProgram program{
        folder.path(),
        {recognizer, clipboard, desktop, hyperlink, settings, dialogs, http, editorAids, pointer,
         activeWindow, autostart, [](QWidget&) {}},
        [this](const AutomationBinding&) { return std::make_unique<ObservedBuiltIns>(onBuiltIn); }};
};

// orvoca-say speaks one phrase to the channel and ends; its exit code.
int say(const std::string& phrase, const std::string& channel) {
    QProcess sender;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVOCA_TEXT_RECOGNIZER_CHANNEL"), q(channel));
    sender.setProcessEnvironment(environment);
    sender.start(qEnvironmentVariable("ORVOCA_PROGRAM_DIR") + QStringLiteral("/orvoca-say"),
                 {q(phrase)});
    if (!sender.waitForFinished(30000)) return -1;
    return sender.exitStatus() == QProcess::NormalExit ? sender.exitCode() : -1;
}

const char* modeButton(OperatingMode mode) {
    switch (mode) {
        case OperatingMode::CommandMode:
            return "命令模式";
        case OperatingMode::TextMode:
            return "文本模式";
        case OperatingMode::MixedMode:
            return "混合模式";
    }
    return "";
}

struct Step {
    std::string phrase;
    Texts journal;                     // what reached the automation library
    int builtIns;                      // built-in commands run so far
    std::string controlState;          // "当前控制状态"
    std::string recognitionState;      // "当前识别状态"
    OperatingMode mode;                // the selected mode button
    std::optional<std::string> moshi;  // the stored mode, when the step stores one
    std::string clipboard;             // what the clipboard holds afterwards
};

TEST(PhraseTable, ControlPhrasesModesAndStatusTextsThroughTheTextChannel) {
    SpokenProgram p;
    {
        SchemeStore writer{DataPaths(p.folder.path())};
        ASSERT_TRUE(writer.createScheme("0", "表"));
        ASSERT_TRUE(writer.openScheme(writer.paths().schemeFile("0", "表")));
        for (const auto& [voice, command] : std::vector<std::pair<const char*, const char*>>{
                 {"打开", "key_^o"},
                 {"停止控制", "key_never"},
                 {"打开", "key_second"},
                 {"鼠标坐标", "com_显示鼠标当前坐标"}}) {
            ASSERT_TRUE(writer.appendEntry(voice, command));
        }
        writer.closeScheme();
    }
    ASSERT_TRUE(
        p.program.core.store.openScheme(p.program.core.store.paths().schemeFile("0", "表")));
    p.program.control.setCurrentSchemeName("表");
    p.program.control.selectOperatingMode(OperatingMode::CommandMode);  // as the start-up does
    p.program.control.startControl();
    ASSERT_TRUE(p.program.control.state().started);

    // The built-in shows a real modal box; it is answered after its sender has hung up.
    QtDialogs boxes;
    int builtIns = 0;
    p.onBuiltIn = [&](const std::string& name) {
        QTimer::singleShot(300, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->accept();
            }
        });
        boxes.message(name, "鼠标坐标", MessageButtons::Ok, MessageIcon::None);
        ++builtIns;
    };
    auto field = [&](int index) {
        return p.program.window.findChild<QLabel*>(QStringLiteral("状态条字段%1").arg(index))
            ->text()
            .toStdString();
    };

    using enum OperatingMode;
    const std::vector<Step> steps = {
        {"打开", {"Send\t^o"}, 0, "已开始", "空闲中", CommandMode, std::nullopt, ""},
        {"打开 ", {}, 0, "已开始", "空闲中", CommandMode, std::nullopt, ""},
        {"不在方案里", {}, 0, "已开始", "空闲中", CommandMode, std::nullopt, ""},
        {"鼠标坐标", {}, 1, "已开始", "空闲中", CommandMode, std::nullopt, ""},
        {"暂停控制", {}, 1, "已开始", "暂停中", CommandMode, std::nullopt, ""},
        {"打开", {}, 1, "已开始", "暂停中", CommandMode, std::nullopt, ""},
        {"暂停控制", {}, 1, "已开始", "暂停中", CommandMode, std::nullopt, ""},
        {"继续控制", {}, 1, "已开始", "空闲中", CommandMode, std::nullopt, ""},
        {"混合模式", {}, 1, "已开始", "空闲中", MixedMode, "3", ""},
        {"不在方案里", {"Send\t^v"}, 1, "已开始", "空闲中", MixedMode, "3", "不在方案里"},
        {"打开", {"Send\t^o"}, 1, "已开始", "空闲中", MixedMode, "3", "不在方案里"},
        {"语音打字", {}, 1, "已开始", "空闲中", TextMode, "2", "不在方案里"},
        {"打开", {"Send\t^v"}, 1, "已开始", "空闲中", TextMode, "2", "打开"},
        {"语音训练", {}, 1, "已开始", "空闲中", TextMode, "2", "打开"},
        {"语音控制", {}, 1, "已开始", "空闲中", CommandMode, "1", "打开"},
        {"暂停控制", {}, 1, "已开始", "暂停中", CommandMode, "1", "打开"},
        {"停止控制", {}, 1, "未开始", "暂停中", CommandMode, "1", "打开"},
        {"继续控制", {}, 1, "未开始", "暂停中", CommandMode, "1", "打开"},
        {"打开", {}, 1, "未开始", "暂停中", CommandMode, "1", "打开"},
    };
    for (const Step& step : steps) {
        const std::size_t before = p.folder.journal().size();
        auto added = [&] {
            const Texts all = p.folder.journal();
            return Texts(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())),
                         all.end());
        };
        auto shown = [&] {
            return added() == step.journal && builtIns == step.builtIns &&
                   field(2) == step.controlState && field(3) == step.recognitionState &&
                   p.settings.stored(Setting::OperatingMode) == step.moshi;
        };
        ASSERT_EQ(say(step.phrase, p.channel), 0) << step.phrase;
        // A visible effect is waited for; a phrase that changes nothing gets a short while to
        // show a change it should not make.
        (void)QTest::qWaitFor(shown, 5000);
        QTest::qWait(100);
        EXPECT_EQ(added(), step.journal) << step.phrase;
        EXPECT_EQ(builtIns, step.builtIns) << step.phrase;
        EXPECT_EQ(field(2), step.controlState) << step.phrase;
        EXPECT_EQ(field(3), step.recognitionState) << step.phrase;
        EXPECT_TRUE(p.program.window.findChild<QRadioButton*>(modeButton(step.mode))->isChecked())
            << step.phrase;
        EXPECT_EQ(p.settings.stored(Setting::OperatingMode), step.moshi) << step.phrase;
        EXPECT_EQ(p.clipboard.text(), step.clipboard) << step.phrase;
    }
    // Only 语音训练 says something: the text recognizer has nothing to train.
    EXPECT_EQ(p.dialogs.messages(),
              (Texts{"当前使用的是文本识别器：它把 orvoca-say 发来的文字当作听到的话，"
                     "不使用麦克风，所以不需要语音训练。"}));
}
}  // namespace
}  // namespace orvoca::test

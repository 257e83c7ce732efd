// SPDX-License-Identifier: GPL-3.0-or-later
// A new user's first edit, end to end: voicecontrol's object graph on a private X server with the
// real clipboard and the text recognizer loads 常用命令, starts control, opens 编辑方案, adds an
// entry that starts a program and one that runs a new batch of two commands, closes the window,
// and the phrases said through orvoca-say run both; the clipboard holds what it held before.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/fake/memory_autostart.h"
#include "platform/fake/recording_desktop_shell.h"
#include "platform/fake/recording_pointer_input.h"
#include "platform/fake/scripted_active_window.h"
#include "platform/fake/scripted_dialogs.h"
#include "platform/linux/qt/qt_clipboard.h"
#include "platform/linux/qt/qt_desktop_shell.h"
#include "platform/linux/qt/qt_http_client.h"
#include "platform/linux/qt/qt_settings.h"
#include "platform/widget_names.h"
#include "speech/text/text_recognizer.h"
#include "tests/gui/support/modal_windows.h"
#include "tests/gui/support/widget_lookup.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/test_program_folder.h"
#include "windows/scheme_loading.h"
#include "windows/voicecontrol_program.h"

namespace orvoca::test {
namespace {

[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QApplication>);

using namespace std::chrono_literals;

const QString kUsersClipboard = QStringLiteral("用户复制的一段文字");

class NoBuiltIns final : public BuiltInRunner {
public:
    void runBuiltIn(const std::string&) override {}
};

std::string programDir() {
    return qEnvironmentVariable("ORVOCA_PROGRAM_DIR").toStdString();
}

// The channel must exist before the recognizer takes its name from the environment.
std::string privateChannel(const QTemporaryDir& folder) {
    const QString channel = folder.filePath(QStringLiteral("recognizer"));
    qputenv("ORVOCA_TEXT_RECOGNIZER_CHANNEL", channel.toUtf8());
    return channel.toStdString();
}

class SchemeEditorEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tavro软件系列"),
                  QStringLiteral("Orvoca"))
            .clear();
        std::filesystem::copy_file(
            std::filesystem::path(programDir()) / "fangan" / "0" / utf8Path("常用命令.fga"),
            folder.path() / "fangan" / "0" / utf8Path("常用命令.fga"));
        // The program the new entry starts: it leaves a mark beside itself.
        folder.writeFile("open-terminal.sh", "#!/bin/sh\necho ran > \"$0.ran\"\n");
        std::filesystem::permissions(folder.path() / "open-terminal.sh",
                                     std::filesystem::perms::owner_all);
    }

    bool say(const QStringList& phrases) {
        QProcess say;
        say.start(QString::fromStdString(programDir() + "/orvoca-say"), phrases);
        // The recognizer answers on this thread, so the event loop runs while it speaks.
        return processEventsUntil([&] { return say.state() == QProcess::NotRunning; }, 20s) &&
               say.exitStatus() == QProcess::NormalExit && say.exitCode() == 0;
    }

    TestProgramFolder folder;
    QTemporaryDir runtime;
    std::string channel = privateChannel(runtime);
    QtSettings settings;
    ScriptedDialogs dialogs;
    QtClipboard clipboard;
    QtDesktopShell desktopShell;
    RecordingHyperlink hyperlink;
    QtHttpClient http;
    NoEditorAids editorAids;
    RecordingPointerInput pointer;
    ScriptedActiveWindow activeWindow;
    MemoryAutostart autostart;
    TextRecognizer recognizer{settings, channel};
    VoicecontrolProgram program{
        folder.path(),
        {recognizer, clipboard, desktopShell, hyperlink, settings, dialogs, http, editorAids,
         pointer, activeWindow, autostart, [](QWidget&) {}},
        [](const AutomationBinding&) { return std::make_unique<NoBuiltIns>(); }};
};

TEST_F(SchemeEditorEndToEnd, EntriesAddedInTheEditorWhileControlRunsAreHeardAndCarriedOut) {
    ASSERT_TRUE(loadScheme({program.control, program.core.store, settings, dialogs}, "常用命令"));
    program.control.startControl();
    ASSERT_TRUE(program.control.state().started);
    QGuiApplication::clipboard()->setText(kUsersClipboard);
    const std::string script = (folder.path() / "open-terminal.sh").string();

    whileModalIsOpen([&] { program.window.openSchemeEditor(); },
                     [&](QWidget& editor) {
                         setField(editor, "语音文字", "开新终端");
                         setField(editor, "打开文件", script);
                         press(editor, widget_names::scheme_editor::kAdd);

                         // A new batch: its name proposed from the voice text, written in the batch
                         // editor.
                         setField(editor, "语音文字", "保存问候");
                         child<QTabWidget>(editor, "选择夹1")->setCurrentIndex(6);
                         ASSERT_EQ(field(editor, "批处理文件名"), "保存问候");
                         whileModalIsOpen(
                             [&] { press(editor, widget_names::scheme_editor::kEditBatch); },
                             [&](QWidget& batch) {
                                 setField(batch, "模拟键盘", "^s");
                                 press(batch, widget_names::batch_editor::kAddKeys);
                                 setField(batch, "粘贴文字", "你好");
                                 press(batch, widget_names::batch_editor::kAddPaste);
                                 press(batch, widget_names::batch_editor::kSave);
                             });
                         press(editor, widget_names::scheme_editor::kAdd);
                         EXPECT_EQ(QGuiApplication::clipboard()->text(), kUsersClipboard);
                     });
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"批处理文件已经保存成功！"});
    const auto entries = program.core.store.entries();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[entries.size() - 2], (CommandEntry{"开新终端", "exe_" + script}));
    EXPECT_EQ(entries.back(), (CommandEntry{"保存问候", "bat_保存问候"}));

    // The recognizer was handed the changed phrase list while the window was open.
    const auto& phrases = recognizer.phraseList();
    for (const char* phrase : {"开新终端", "保存问候"})
        EXPECT_NE(std::find(phrases.begin(), phrases.end(), phrase), phrases.end()) << phrase;

    ASSERT_TRUE(say({QStringLiteral("开新终端"), QStringLiteral("保存问候")}));
    const auto mark = folder.path() / "open-terminal.sh.ran";
    EXPECT_TRUE(processEventsUntil(
        [&] { return std::filesystem::exists(mark) && folder.journal().size() >= 2; }, 20s));
    EXPECT_EQ(folder.journal(), (std::vector<std::string>{"Send\t^s", "Send\t^v"}));
    EXPECT_TRUE(std::filesystem::exists(mark));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kUsersClipboard);
}

}  // namespace
}  // namespace orvoca::test

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real main window with the real core and scheme store, over a temporary program folder,
// the settings file of a temporary XDG_CONFIG_HOME, scripted dialogs and a fake recognizer.

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/builtin_runner.h"
#include "platform/fake/fake_recognizer.h"
#include "platform/fake/memory_autostart.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/fake/recording_desktop_shell.h"
#include "platform/fake/recording_pointer_input.h"
#include "platform/fake/scripted_active_window.h"
#include "platform/fake/scripted_dialogs.h"
#include "platform/linux/qt/qt_http_client.h"
#include "platform/linux/qt/qt_settings.h"
#include "platform/linux/qt/qt_text.h"
#include "schemes/scheme_store.h"
#include "tests/support/test_program_folder.h"
#include "windows/voicecontrol_program.h"

namespace orvoca::test {

inline QApplication& application() {
    static int argc = 1;
    static char name[] = "orvoca_gui_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's input devices must not be torn down by the exit handlers. A test
    // program that made its own (on a compositor) keeps that one.
    static QApplication* app = qApp != nullptr ? qApp : new QApplication(argc, argv);
    return *app;
}

// Every test starts from an empty settings file.
inline void clearStoredSettings() {
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tavro软件系列"),
              QStringLiteral("Orvoca"))
        .clear();
}

// Built-in commands do nothing but call the harness's observer, when it has one.
class ObservedBuiltIns final : public BuiltInRunner {
public:
    explicit ObservedBuiltIns(const std::function<void(const std::string&)>& observer)
        : observer_(observer) {}
    void runBuiltIn(const std::string& name) override {
        if (observer_) observer_(name);
    }

private:
    const std::function<void(const std::string&)>& observer_;
};

struct WindowHarness {
    WindowHarness() {
        window.setTrayAvailability([this] { return trayAvailable; });
    }
    ~WindowHarness() { store.closeScheme(); }

    WindowServices services() { return program.services(); }

    // A scheme file with entries, in a language folder ("0" or "1").
    void createScheme(const std::string& code, const std::string& name,
                      const std::vector<CommandEntry>& entries = {}) {
        SchemeStore writer{DataPaths(folder.path())};
        writer.createScheme(code, name);
        writer.openScheme(writer.paths().schemeFile(code, name));
        for (const auto& e : entries) writer.appendEntry(e.voiceText, e.commandText);
        writer.closeScheme();
    }
    // Loads a Chinese scheme as the loader would.
    void loadChinese(const std::string& name) {
        store.openScheme(store.paths().schemeFile("0", name));
        control.setCurrentSchemeName(name);
    }

    std::string field(int index) const {
        auto* label = window.findChild<QLabel*>(QStringLiteral("状态条字段%1").arg(index));
        return label == nullptr ? std::string("<missing>") : label->text().toStdString();
    }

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
    FakeRecognizer recognizer;
    MemoryClipboard clipboard;
    RecordingDesktopShell desktop;
    RecordingHyperlink hyperlink;
    QtHttpClient http;
    NoEditorAids editorAids;
    RecordingPointerInput pointer;
    ScriptedActiveWindow activeWindow;
    MemoryAutostart autostart;
    std::function<void(const std::string&)> onBuiltIn;
    // What "语音朗读" opens, when a test gives it.
    std::function<void(QWidget& parent)> onOpenReader;
    bool trayAvailable = true;  // what the desktop answers
    VoicecontrolProgram program{
        folder.path(),
        {recognizer, clipboard, desktop, hyperlink, settings, dialogs, http, editorAids, pointer,
         activeWindow, autostart,
         [this](QWidget& parent) {
             if (onOpenReader) onOpenReader(parent);
         }},
        [this](const AutomationBinding&) { return std::make_unique<ObservedBuiltIns>(onBuiltIn); }};
    SchemeStore& store = program.core.store;
    MainWindow& window = program.window;
    VoiceControl& control = program.control;
    const CommandDispatcher& dispatcher = program.core.dispatcher;
};

// An entry of a menu of the menu bar, by the menu's title and the entry's text.
inline QAction* menuEntry(QMenuBar* bar, const QString& menuTitle, const QString& entry) {
    for (QAction* menuAction : bar->actions()) {
        if (menuAction->text() != menuTitle || menuAction->menu() == nullptr) continue;
        for (QAction* action : menuAction->menu()->actions()) {
            if (action->text() == entry) return action;
        }
    }
    return nullptr;
}

inline QAction* trayEntry(MainWindow& window, const QString& entry) {
    for (QAction* action : window.trayMenu().actions()) {
        if (action->text() == entry) return action;
    }
    return nullptr;
}

// Runs the action; every modal window it opens is recorded by its title and closed at once.
inline std::vector<std::string> closingModals(const std::function<void()>& action) {
    std::vector<std::string> titles;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&titles] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            titles.push_back(modal->windowTitle().toStdString());
            modal->close();
        }
    });
    closer.start();
    action();
    closer.stop();
    return titles;
}

}  // namespace orvoca::test

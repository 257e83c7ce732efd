// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/schemeeditor/scheme_editor_program.h"

#include "commands/command_dispatcher.h"
#include "editor/aids/editor_aid_windows.h"
#include "editor/scheme_editor_window.h"
#include "platform/linux/qt/qt_step_scheduler.h"
#include "schemes/scheme_store.h"

namespace orvoca {
namespace {

// Checks the command line, opens the named scheme in a store and runs the editor window over that
// store and a dispatcher for trying commands. The objects are built in order of need: store and
// automation, built-in commands, scheduler, dispatcher, helper windows, then the window, so they
// are destroyed the other way round.
constexpr const char* kTitle = "系统设置";
// The client area of the window over an opened scheme; the frame around it is the window
// manager's.
constexpr int kClientHeight = 431;

// A language code or scheme name is a file name: never empty, never a path.
bool isSchemeFileName(const std::string& name) {
    return !name.empty() && isPlainFileName(name);
}

}  // namespace

const char* const kSchemeEditorUsage =
    "用法：schemeeditor 语言代码 方案名\n"
    "语言代码 0 是中文方案，1 是英文方案，例如：schemeeditor 0 常用命令";

int runSchemeEditor(const std::vector<std::string>& arguments, const DataPaths& paths,
                    const SchemeEditorPlatform& platform) {
    if (arguments.size() != 2) {
        platform.dialogs.message(kSchemeEditorUsage, kTitle, MessageButtons::Ok,
                                 MessageIcon::Information);
        return 0;
    }
    const std::string& languageCode = arguments[0];
    const std::string& name = arguments[1];
    SchemeStore store(paths);
    AutomationBinding automation(paths.programFolder());
    // Owned here because the dispatcher is given the object itself, not the pointer; it has to
    // last as long as the dispatcher.
    const auto builtIns = platform.makeBuiltIns(automation);
    QtStepScheduler steps;
    const CommandDispatcher dispatcher({automation, platform.clipboard, platform.desktopShell,
                                        platform.hyperlink, *builtIns, paths, steps,
                                        platform.dialogs, platform.textRoute});
    EditorAidWindows aids(paths, platform.dialogs);

    // The order matters: both names are checked before a path is made from them, so a name that
    // fails never reaches openScheme().
    const bool opened = isSchemeFileName(languageCode) && isSchemeFileName(name) &&
                        store.openScheme(paths.schemeFile(languageCode, name));
    if (!opened) {
        platform.dialogs.message("方案“" + name + "”（语言代码“" + languageCode +
                                     "”）打不开：它不存在，或不是方案文件。",
                                 kTitle, MessageButtons::Ok, MessageIcon::Warning);
    }
    SchemeEditorWindow window({store, dispatcher, platform.dialogs, aids, {}},
                              {languageCode, name, kTitle});
    // Changes the height alone; without a scheme the window keeps the size it gave itself.
    if (opened) window.resize(window.width(), kClientHeight);
    // Blocks until the window is closed, so the scheme stays open in the store for the whole edit.
    window.exec();
    store.closeScheme();
    return 0;
}

}  // namespace orvoca

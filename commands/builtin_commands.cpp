// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/builtin_commands.h"

#include <array>
#include <chrono>
#include <string_view>
#include <system_error>
#include <thread>

#include "commands/builtin_names.h"
#include "commands/free_file_name.h"
#include "commands/missing_program.h"

namespace orvoca {

// Maps each built-in command name to a plain function that carries it out through the services
// held by BuiltInCommands. runBuiltIn searches the table for the name and calls the row's action
// with the object itself; being a nested type, these functions may use its private members. Most
// actions pass straight to one service, while hiding and showing a window share lastHiddenTitle_,
// and screenshots and recordings share the choice of a file on the desktop. The table must follow
// the order of builtInCommandNames, which is checked at compile time.
struct BuiltInCommands::Actions {
    using Action = void (*)(BuiltInCommands&);
    struct Row {
        std::string_view name;
        Action action;
    };

    // The target is a template argument, so each instance is an ordinary function that fits Action
    // and can stand in the constexpr table. A false result from the service is what brings up the
    // message.
    template <SystemTarget target>
    static void start(BuiltInCommands& c) {
        if (!c.services_.systemTargets.start(target))
            c.services_.dialogs.message(targetNotOpenedMessage(target), "");
    }

    static void newMailMessage(BuiltInCommands& c) {
        if (!c.services_.hyperlink.open(LinkKind::EmailAddress, "@"))
            c.services_.dialogs.message(linkNotOpenedMessage(LinkKind::EmailAddress, "@"), "");
    }

    template <int on>
    static void capsLock(BuiltInCommands& c) {
        c.services_.automation.setCapslockState(on);
    }

    template <int block>
    static void blockInput(BuiltInCommands& c) {
        c.services_.automation.blockInput(block);
    }

    // Has an extra parameter and so does not fit Action; the rows wrap it in lambdas without
    // captures, which convert to a function pointer.
    static void send(BuiltInCommands& c, const std::string& keys) {
        c.services_.automation.send(keys);
    }

    static std::string activeTitle(const BuiltInCommands& c) {
        return c.services_.automation.winGetActiveTitle();  // fresh every time, never cached
    }

    // A pointer at 120 and 45 is shown as "120，45". Without the library's functions both values
    // are 0 and the message still appears.
    static void showMousePosition(BuiltInCommands& c) {
        const int x = c.services_.automation.mouseGetPosX();
        const int y = c.services_.automation.mouseGetPosY();
        c.services_.dialogs.message(std::to_string(x) + "，" + std::to_string(y), "鼠标坐标",
                                    MessageButtons::Ok, MessageIcon::None);
    }

    static void hideActiveWindow(BuiltInCommands& c) {
        // The title has to be read before the window is hidden, since afterwards another window
        // may be the active one. One title is kept: hiding A and then B leaves only B to be shown
        // again.
        c.lastHiddenTitle_ = activeTitle(c);
        c.services_.automation.winHide(c.lastHiddenTitle_);
    }

    static void showLastHiddenWindow(BuiltInCommands& c) {
        if (c.lastHiddenTitle_.empty()) return;
        c.services_.automation.winShow(c.lastHiddenTitle_);
        // Clearing makes a second call in a row return early.
        c.lastHiddenTitle_.clear();
    }

    // A free name in the desktop folder, which is made when it is missing.
    static std::filesystem::path desktopFile(const BuiltInCommands& c, std::string_view stem,
                                             std::string_view extension) {
        const auto folder = c.services_.desktop.desktopFolder();
        std::error_code ec;
        // With the error code, a folder that cannot be made does not throw here, and a name is
        // still chosen; a folder that already exists is no error.
        std::filesystem::create_directories(folder, ec);
        return freeFileName(folder, stem, extension);
    }

    static void captureScreen(BuiltInCommands& c) {
        c.services_.screen.saveScreenAsJpeg(desktopFile(c, "快照", ".jpg"));
    }

    static void startRecording(BuiltInCommands& c) {
        c.services_.recorder.stop();  // the ended file takes its name before the next is chosen
        c.services_.recorder.start(desktopFile(c, "录音", ".wav"));
    }

    // Adding a command means a row here, the same name at the same place in builtInCommandNames,
    // and a new count in both arrays.
    static constexpr std::array<Row, 33> table = {{
        {"我的电脑", start<SystemTarget::MyComputer>},
        {"上网", start<SystemTarget::WebBrowser>},
        {"控制面板", start<SystemTarget::ControlPanel>},
        {"回收站", start<SystemTarget::RecycleBin>},
        {"网上邻居", start<SystemTarget::Network>},
        {"察看共享", start<SystemTarget::SharedFolders>},
        {"任务管理器", start<SystemTarget::TaskManager>},
        {"资源管理器", start<SystemTarget::FileManager>},
        {"电子邮件", newMailMessage},
        {"注册表", start<SystemTarget::RegistryEditor>},
        {"我的文档", start<SystemTarget::MyDocuments>},
        {"复制", [](BuiltInCommands& c) { send(c, "^c"); }},
        {"粘贴", [](BuiltInCommands& c) { send(c, "^v"); }},
        {"显示桌面", [](BuiltInCommands& c) { send(c, "{LWINDOWN}d{LWINUP}"); }},
        {"开始录音", startRecording},
        {"停止录音", [](BuiltInCommands& c) { c.services_.recorder.stop(); }},
        {"打印机", start<SystemTarget::Printers>},
        {"大写状态", capsLock<1>},
        {"小写状态", capsLock<0>},
        {"禁止键盘鼠标", blockInput<1>},
        {"允许键盘鼠标", blockInput<0>},
        {"显示鼠标当前坐标", showMousePosition},
        {"最小化所有窗口", [](BuiltInCommands& c) { c.services_.automation.winMinimizeAll(); }},
        {"当前窗口最大化",
         [](BuiltInCommands& c) { c.services_.automation.winMaximize(activeTitle(c)); }},
        {"当前窗口最小化",
         [](BuiltInCommands& c) { c.services_.automation.winMinimize(activeTitle(c)); }},
        {"关闭当前窗口",
         [](BuiltInCommands& c) { c.services_.automation.winClose(activeTitle(c)); }},
        {"隐藏当前窗口", hideActiveWindow},
        {"显示最后一个隐藏窗口", showLastHiddenWindow},
        {"暂停1秒",
         [](BuiltInCommands&) { std::this_thread::sleep_for(std::chrono::milliseconds(1000)); }},
        {"抓屏", captureScreen},
        {"关机", [](BuiltInCommands& c) { c.services_.power.powerOff(); }},
        {"重启", [](BuiltInCommands& c) { c.services_.power.reboot(); }},
        {"注销", [](BuiltInCommands& c) { c.services_.power.logOff(); }},
    }};

    // Compares position by position: index 0 must be "我的电脑" in both, index 1 "上网", and so on. The
    // loop runs over the table's size, so the two counts have to change together.
    static constexpr bool inListOrder() {
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (table[i].name != builtInCommandNames[i]) return false;
        }
        return true;
    }
};

// The order check stands in this body because Actions is complete here, as a constexpr function
// needs before it can be used in a static_assert. The action runs before this returns, so "暂停1秒"
// holds the caller for the whole second.
void BuiltInCommands::runBuiltIn(const std::string& name) {
    static_assert(Actions::inListOrder(), "every listed name has its row, in the editors' order");
    for (const auto& row : Actions::table) {
        if (row.name == name) {  // exact: byte for byte, no trimming
            row.action(*this);
            return;
        }
    }
}

}  // namespace orvoca

// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/windows_extension_offer.h"

#include <string>

#include "windows/startup.h"

namespace orvoca {

void offerWindowsExtension(ExtensionState state, Settings& settings, Dialogs& dialogs,
                           DesktopShell& shell) {
    if (state != ExtensionState::Off || settings.yes(Setting::WindowsExtensionAsked)) return;
    settings.setYes(Setting::WindowsExtensionAsked, true);
    const std::string extension = kWindowsExtension;
    const std::string question =
        "在 GNOME 桌面上，语音控制要通过 Orvoca 的 GNOME Shell 扩展“" + extension +
        "”才能操作窗口（最大化、最小化、关闭窗口，读取活动窗口的标题）。这个扩展已经安装，"
        "但还没有打开。\n\n现在打开它吗？以后也可以在“扩展”程序里打开或关闭它。";
    if (dialogs.message(question, windowTitle(), MessageButtons::YesNo, MessageIcon::Question) !=
        MessageAnswer::Yes)
        return;
    if (shell.start({"gnome-extensions", "enable", extension})) return;
    dialogs.message(
        "没能打开扩展：找不到 gnome-extensions 程序。请在“扩展”程序里打开“" + extension + "”。",
        windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
}

}  // namespace orvoca

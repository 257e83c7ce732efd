// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/missing_program.h"

namespace orvoca {
namespace {

// Builds the sentences shown when no program took a link or a system target, each naming the kind
// of program to install. For a target, missingFor picks the command name and program description,
// and targetNotOpenedMessage joins them. Link messages are complete sentences that need no lookup.
constexpr const char* kFileManager = "文件管理器（例如 Nautilus、Dolphin 或 Thunar）";

// Both pointers refer to string literals, which live as long as the program, so copies stay valid.
struct Missing {
    const char* command;  // the built-in command's name
    const char* program;  // what would have opened it, with examples
};

Missing missingFor(SystemTarget target) {
    switch (target) {
        case SystemTarget::MyComputer:
            return {"我的电脑", kFileManager};
        case SystemTarget::WebBrowser:
            return {"上网", "网页浏览器（例如 Firefox）"};
        case SystemTarget::ControlPanel:
            return {"控制面板", "桌面的设置程序（例如 GNOME 设置或 KDE 系统设置）"};
        case SystemTarget::RecycleBin:
            return {"回收站", kFileManager};
        case SystemTarget::Network:
            return {"网上邻居", kFileManager};
        case SystemTarget::SharedFolders:
            return {"察看共享", kFileManager};
        case SystemTarget::TaskManager:
            return {"任务管理器", "任务管理器程序（例如 GNOME 系统监视器）"};
        case SystemTarget::FileManager:
            return {"资源管理器", kFileManager};
        case SystemTarget::RegistryEditor:
            return {"注册表", "能打开设置文件的文本编辑器"};
        case SystemTarget::MyDocuments:
            return {"我的文档", kFileManager};
        case SystemTarget::Printers:
            return {"打印机", "打印机设置程序（例如 system-config-printer）"};
    }
    // Reached only by a value outside the cases above; the message then has empty quotes.
    return {"", ""};
}

}  // namespace

std::string linkNotOpenedMessage(LinkKind kind, const std::string& target) {
    // The address in target is left out of this message.
    if (kind == LinkKind::EmailAddress)
        return "没有找到电子邮件程序，无法新建邮件。请先安装一个电子邮件程序（例如 Thunderbird）。";
    return "没有找到网页浏览器，无法打开“" + target + "”。请先安装一个网页浏览器（例如 Firefox）。";
}

std::string targetNotOpenedMessage(SystemTarget target) {
    const Missing missing = missingFor(target);
    // Starting with std::string makes + join text, since two char pointers cannot be added.
    // WebBrowser gives “上网” and “网页浏览器（例如 Firefox）”.
    return std::string("没有找到可以打开“") + missing.command + "”的程序。请先安装" +
           missing.program + "。";
}

}  // namespace orvoca

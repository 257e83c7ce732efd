// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of the built-in commands, in the order the editors list them.

#include <algorithm>
#include <array>
#include <string_view>

namespace orvoca {

inline constexpr std::array<std::string_view, 33> builtInCommandNames = {
    "我的电脑",       "上网",
    "控制面板",       "回收站",
    "网上邻居",       "察看共享",
    "任务管理器",     "资源管理器",
    "电子邮件",       "注册表",
    "我的文档",       "复制",
    "粘贴",           "显示桌面",
    "开始录音",       "停止录音",
    "打印机",         "大写状态",
    "小写状态",       "禁止键盘鼠标",
    "允许键盘鼠标",   "显示鼠标当前坐标",
    "最小化所有窗口", "当前窗口最大化",
    "当前窗口最小化", "关闭当前窗口",
    "隐藏当前窗口",   "显示最后一个隐藏窗口",
    "暂停1秒",        "抓屏",
    "关机",           "重启",
    "注销",
};

// The batch file editor offers every built-in command but going online.
inline constexpr std::string_view kBatchExcludedBuiltIn = "上网";

static_assert(std::count(builtInCommandNames.begin(), builtInCommandNames.end(),
                         kBatchExcludedBuiltIn) == 1);

inline constexpr auto batchBuiltInCommandNames = [] {
    std::array<std::string_view, builtInCommandNames.size() - 1> names{};
    std::copy_if(builtInCommandNames.begin(), builtInCommandNames.end(), names.begin(),
                 [](std::string_view name) { return name != kBatchExcludedBuiltIn; });
    return names;
}();

}  // namespace orvoca

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts the core writes into the status bar fields and its message boxes.

namespace orvoca::status {

inline constexpr const char* kStarted = "已开始";
// Started, while the recognizer still loads its models.
inline constexpr const char* kStarting = "启动中";
inline constexpr const char* kNotStarted = "未开始";
inline constexpr const char* kRecognising = "识别中";
inline constexpr const char* kIdle = "空闲中";
inline constexpr const char* kPaused = "暂停中";
inline constexpr const char* kNoScheme = "方案:无";
inline constexpr const char* kSchemePrefix = "方案:";

inline constexpr const char* kNoSchemeLoadedMessage =
    "对不起，没有加载方案，不能开始控制！请先加载方案！";
inline constexpr const char* kNoSchemeLoadedTitle = "操作错误";
inline constexpr const char* kAlreadyStartedMessage = "系统已经开始识别，不必重复进行！";
inline constexpr const char* kAlreadyStartedTitle = "重复操作";

// Blink timer period while control is started.
inline constexpr int kBlinkPeriodMs = 300;

}  // namespace orvoca::status

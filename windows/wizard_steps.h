// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page flow of the setup wizard "使用向导": where "下一步" and "上一步" lead from each page.

#include <optional>
#include <string>

#include "core/voice_control_types.h"

namespace orvoca::wizard {

// Pages: 用户, 语言, 训练, 模式, 选择方案, 编辑方案, 开始控制.
inline constexpr int kUserPage = 0;
inline constexpr int kLanguagePage = 1;
inline constexpr int kModePage = 3;
inline constexpr int kSchemePage = 4;
inline constexpr int kStartPage = 6;

// What the wizard knows when a button is pressed.
struct Choices {
    bool languageChosen = false;
    std::optional<OperatingMode> mode;  // the wizard's own mode buttons
    bool schemeLoaded = false;
};

struct Forward {
    int page;                   // the page to show (the same page when a message stops it)
    std::string message;        // "" or the hint shown with the title "提示"
    bool startControl = false;  // the last page: start control and close
};

Forward forward(int page, const Choices& choices);
int back(int page, const Choices& choices);

// The forward button reads "完成" on the last page, "下一步" elsewhere.
std::string forwardCaption(int page);

}  // namespace orvoca::wizard

// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/wizard_steps.h"

namespace orvoca::wizard {
namespace {

bool schemeModeChosen(const Choices& choices) {
    return choices.mode == OperatingMode::CommandMode || choices.mode == OperatingMode::MixedMode;
}

}  // namespace

Forward forward(int page, const Choices& choices) {
    switch (page) {
        case kLanguagePage:
            if (!choices.languageChosen) return {page, "请选择一种语言！"};
            break;
        case kModePage:
            if (!choices.mode) return {page, "请选择一种模式！"};
            // Typing needs no scheme: straight to the last page.
            if (!schemeModeChosen(choices)) return {kStartPage, ""};
            break;
        case kSchemePage:
            if (!choices.schemeLoaded) return {page, "请加载一个方案！"};
            break;
        case kStartPage:
            return {page, "", true};
        default:
            break;
    }
    return {page + 1, ""};
}

int back(int page, const Choices& choices) {
    if (page == kUserPage) return page;
    if (page == kStartPage) return schemeModeChosen(choices) ? kStartPage - 1 : kModePage;
    return page - 1;
}

std::string forwardCaption(int page) {
    return page == kStartPage ? "完成" : "下一步";
}

}  // namespace orvoca::wizard

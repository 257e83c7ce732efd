// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/aids/editor_aid_windows.h"

#include "editor/aids/help_text_window.h"
#include "editor/aids/soft_keyboard_window.h"
#include "editor/aids/website_list_window.h"
#include "editor/aids/window_info_tool.h"

namespace orvoca {

// Opens the editors' helper windows, each built on the stack and run modally until closed. The
// site list is kept across openings, and is built from the paths_ member because the parameter has
// been moved from by then.
EditorAidWindows::EditorAidWindows(DataPaths paths, Dialogs& dialogs)
    : paths_(std::move(paths)), sites_(paths_.siteList()), dialogs_(dialogs) {}

void EditorAidWindows::openSoftKeyboard(QWidget* parent, QLineEdit& keyTarget) {
    SoftKeyboardWindow window(keyTarget, parent);
    window.exec();
}

std::optional<WebsiteChoice> EditorAidWindows::chooseWebsite(QWidget* parent) {
    WebsiteListWindow window(sites_, dialogs_, parent);
    window.exec();
    // The window object outlives its exec call, so the choice can still be read here.
    return window.choice();
}

void EditorAidWindows::openHelpText(QWidget* parent) {
    HelpTextWindow window(paths_.helpText(), parent);
    window.exec();
}

void EditorAidWindows::launchWindowInfoTool(const std::vector<QWidget*>& windowsToHide) {
    runWindowInfoTool(paths_.programFolder() / kWindowInfoToolName, windowsToHide, dialogs_);
}

std::optional<std::string> EditorAidWindows::chooseWindowClass(
    const std::vector<QWidget*>& windowsToHide) {
    return chooseWindowClassWithTool(paths_.programFolder() / kWindowInfoToolName, windowsToHide,
                                     dialogs_);
}

}  // namespace orvoca

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The helper windows that both scheme editors open: soft keyboard, recommended websites,
// help text and the window-information tool.

#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QWidget;

namespace orvoca {

struct WebsiteChoice {
    std::string name;
    std::string address;
};

class EditorAids {
public:
    virtual ~EditorAids() = default;
    // Modal over parent; each key appends its text to keyTarget.
    virtual void openSoftKeyboard(QWidget* parent, QLineEdit& keyTarget) = 0;
    // Modal list of recommended websites; nullopt when the user chose nothing. The caller
    // decides where the choice goes.
    virtual std::optional<WebsiteChoice> chooseWebsite(QWidget* parent) = 0;
    // Modal window with the help text file.
    virtual void openHelpText(QWidget* parent) = 0;
    // Hides the windows in the order given, runs the window-information tool until it ends
    // (the event loop keeps running), then shows them again in reverse order.
    virtual void launchWindowInfoTool(const std::vector<QWidget*>& windowsToHide) = 0;
    // The same, with the tool choosing a window: the class of the window the user clicked;
    // nullopt when the choice was cancelled.
    virtual std::optional<std::string> chooseWindowClass(
        const std::vector<QWidget*>& windowsToHide) = 0;
};

// Until the helper windows exist, their buttons do nothing.
class NoEditorAids final : public EditorAids {
public:
    void openSoftKeyboard(QWidget*, QLineEdit&) override {}
    std::optional<WebsiteChoice> chooseWebsite(QWidget*) override { return std::nullopt; }
    void openHelpText(QWidget*) override {}
    void launchWindowInfoTool(const std::vector<QWidget*>&) override {}
    std::optional<std::string> chooseWindowClass(const std::vector<QWidget*>&) override {
        return std::nullopt;
    }
};

}  // namespace orvoca

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The helper windows of both scheme editors, over the data files of one program folder.

#include "editor/editor_aids.h"
#include "schemes/data_paths.h"
#include "schemes/site_list.h"

namespace orvoca {

class Dialogs;

class EditorAidWindows final : public EditorAids {
public:
    EditorAidWindows(DataPaths paths, Dialogs& dialogs);

    void openSoftKeyboard(QWidget* parent, QLineEdit& keyTarget) override;
    std::optional<WebsiteChoice> chooseWebsite(QWidget* parent) override;
    void openHelpText(QWidget* parent) override;
    void launchWindowInfoTool(const std::vector<QWidget*>& windowsToHide) override;
    std::optional<std::string> chooseWindowClass(
        const std::vector<QWidget*>& windowsToHide) override;

private:
    DataPaths paths_;
    SiteList sites_;
    Dialogs& dialogs_;
};

}  // namespace orvoca

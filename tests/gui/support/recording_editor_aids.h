// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Editor aids for tests: record which helper was asked for, from which window, and give the
// website choice a test prepares.

#include <QLineEdit>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_aids.h"

namespace orvoca::test {

// Stands in for the editor's helper windows: each call is logged by a short name and returns at
// once, without opening anything. A test sets website or chosenClass beforehand to play the user's
// choice; left alone they are empty, which the caller receives as no choice made. Afterwards the
// test reads the recorded calls, windows and key target.
class RecordingEditorAids final : public EditorAids {
public:
    void openSoftKeyboard(QWidget* parent, QLineEdit& keyTarget) override {
        calls.push_back("softKeyboard");
        parents.push_back(parent);
        keyTargetName = keyTarget.objectName().toStdString();
    }
    std::optional<WebsiteChoice> chooseWebsite(QWidget* parent) override {
        calls.push_back("website");
        parents.push_back(parent);
        return website;
    }
    void openHelpText(QWidget* parent) override {
        calls.push_back("helpText");
        parents.push_back(parent);
    }
    void launchWindowInfoTool(const std::vector<QWidget*>& windowsToHide) override {
        calls.push_back("windowInfoTool");
        // Replaces the list of an earlier call, so only the windows of the latest call can be
        // read.
        hidden = windowsToHide;
    }
    std::optional<std::string> chooseWindowClass(
        const std::vector<QWidget*>& windowsToHide) override {
        calls.push_back("chooseWindowClass");
        hidden = windowsToHide;
        return chosenClass;
    }

    std::vector<std::string> calls;
    // Filled only by the calls that take a parent, so its positions can differ from those in
    // calls: after windowInfoTool and then website, calls[1] belongs to parents[0].
    std::vector<QWidget*> parents;
    std::string keyTargetName;
    std::vector<QWidget*> hidden;
    std::optional<WebsiteChoice> website;
    std::optional<std::string> chosenClass;
};

}  // namespace orvoca::test

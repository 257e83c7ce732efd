// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "说明": the help text file, read afresh each time the window opens.

#include <QDialog>
#include <filesystem>

namespace orvoca {

class HelpTextWindow final : public QDialog {
    Q_OBJECT
public:
    // A missing or unreadable file leaves the text empty.
    HelpTextWindow(const std::filesystem::path& helpText, QWidget* parent);
};

}  // namespace orvoca

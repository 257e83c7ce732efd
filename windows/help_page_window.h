// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Orvoca V5.5 使用说明": the help page help/help.htm in a view that fills the window.

#include <QDialog>
#include <filesystem>

#include "platform/desktop_shell.h"
#include "platform/dialogs.h"

class QTextBrowser;
class QUrl;

namespace orvoca {

class HelpPageWindow final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientHeight = 494;

    // Links to other places of the page scroll there; web and e-mail links open outside, and
    // say so when nothing here takes them.
    HelpPageWindow(const std::filesystem::path& page, Hyperlink& hyperlink, Dialogs& dialogs,
                   QWidget* parent = nullptr);

private:
    void followLink(const QUrl& url);

    void open(LinkKind kind, const std::string& target);

    Hyperlink& hyperlink_;
    Dialogs& dialogs_;
    QTextBrowser* view_;
};

}  // namespace orvoca

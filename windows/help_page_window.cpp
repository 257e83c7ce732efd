// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/help_page_window.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "commands/missing_program.h"
#include "platform/text.h"
#include "windows/startup.h"

namespace orvoca {

// Shows a local HTML page in a text browser and sorts the clicks on its links. A bare fragment
// scrolls the view; web and mail addresses go through open to the desktop, and a refusal is shown
// in a dialog. The hyperlink and dialogs are held by reference and must outlive the window.
HelpPageWindow::HelpPageWindow(const std::filesystem::path& page, Hyperlink& hyperlink,
                               Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), hyperlink_(hyperlink), dialogs_(dialogs), view_(new QTextBrowser(this)) {
    setWindowTitle(QString::fromStdString(orvoca::windowTitle() + " 使用说明"));
    view_->setObjectName(QStringLiteral("帮助页"));
    // The browser then only emits anchorClicked and leaves the page in place, so followLink alone
    // decides.
    view_->setOpenLinks(false);
    connect(view_, &QTextBrowser::anchorClicked, this, &HelpPageWindow::followLink);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    resize(640, kClientHeight);

    // The page is a data text file (code page 936 or UTF-8), decoded the way every data file
    // is; pictures beside it are found relative to its folder.
    view_->setSearchPaths({QString::fromStdString(page.parent_path().string())});
    if (const auto html = readDataTextFile(page)) {
        view_->setHtml(QString::fromStdString(*html));
    } else {
        view_->setPlainText(
            QStringLiteral("找不到帮助页：%1").arg(QString::fromStdString(page.string())));
    }
}

void HelpPageWindow::followLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // "#top" has no scheme and the fragment "top"; a scheme such as ftp matches no branch and is
    // ignored.
    if (scheme.isEmpty() && url.hasFragment()) {
        view_->scrollToAnchor(url.fragment());
    } else if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        open(LinkKind::WebAddress, url.toString().toStdString());
    } else if (scheme == QLatin1String("mailto")) {
        // The path holds just the address, so a "?subject=" part is dropped.
        open(LinkKind::EmailAddress, url.path().toStdString());
    }
}

void HelpPageWindow::open(LinkKind kind, const std::string& target) {
    if (!hyperlink_.open(kind, target)) dialogs_.message(linkNotOpenedMessage(kind, target), "");
}

}  // namespace orvoca

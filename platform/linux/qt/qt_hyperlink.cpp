// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/qt_hyperlink.h"

#include <QDesktopServices>

#include "platform/linux/os/web_browser.h"

namespace orvoca {
namespace {

// "\\server\share\c.doc": a network path in the backslash form that Windows schemes hold.
bool isBackslashNetworkPath(const QString& target) {
    return target.startsWith(QLatin1String("\\\\"));
}

}  // namespace

QUrl hyperlinkUrl(LinkKind kind, const std::string& target) {
    const QString text = QString::fromUtf8(target.data(), static_cast<qsizetype>(target.size()));
    if (kind == LinkKind::EmailAddress) return QUrl(QStringLiteral("mailto:") + text);
    if (isBackslashNetworkPath(text)) {
        return QUrl::fromLocalFile(QString(text).replace(QLatin1Char('\\'), QLatin1Char('/')));
    }
    // "/home/a/b.html" and "//server/share/c.doc" name files (a backslash in them is a name's).
    if (text.startsWith(QLatin1Char('/'))) return QUrl::fromLocalFile(text);
    // "www.example.com" is meant for the browser: without a scheme it would reach the desktop
    // as a file name.
    QUrl url(text);
    if (!text.isEmpty() && url.scheme().isEmpty()) url = QUrl(QStringLiteral("http://") + text);
    return url;
}

bool QtHyperlink::open(LinkKind kind, const std::string& target) {
    const QUrl url = hyperlinkUrl(kind, target);
    if (!url.isValid() || url.isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !webBrowserInstalled(shell_, applicationFolders()))
        return false;
    return QDesktopServices::openUrl(url);
}

}  // namespace orvoca

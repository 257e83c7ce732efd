// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/qt_desktop_shell.h"
#include "platform/linux/qt/qt_text.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace orvoca {
namespace {

bool isExecutableFile(const QFileInfo& info) {
    return info.isFile() && info.isExecutable();
}

}  // namespace

void QtDesktopShell::open(const std::string& path) {
    if (path.empty()) return;
    const QFileInfo info(q(path));
    // The absolute path keeps a bare name from being looked up on PATH: only this file runs.
    // One marked executable that cannot run (a document on a FAT drive) is opened instead.
    if (isExecutableFile(info) && QProcess::startDetached(info.absoluteFilePath(), {})) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool QtDesktopShell::start(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty()) return false;
    QStringList arguments;
    for (auto it = argv.begin() + 1; it != argv.end(); ++it) arguments << q(*it);
    return QProcess::startDetached(q(argv.front()), arguments);
}

bool QtDesktopShell::isInstalled(const std::string& program) const {
    if (program.empty()) return false;
    const QString name = q(program);
    if (name.contains(QLatin1Char('/'))) return isExecutableFile(QFileInfo(name));
    return !QStandardPaths::findExecutable(name).isEmpty();
}

}  // namespace orvoca

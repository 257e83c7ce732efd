// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/aids/window_info_tool.h"

#include <QEventLoop>
#include <QPointer>
#include <QProcess>

#include "platform/dialogs.h"

namespace orvoca {
namespace {

// QWidget's own setVisible: a dialog's override would end a running exec() on hiding.
void setShown(QWidget* window, bool shown) {
    window->QWidget::setVisible(shown);
}

}  // namespace

void runWindowInfoTool(const std::filesystem::path& program, const std::vector<QWidget*>& windows,
                       Dialogs& dialogs) {
    // A QPointer turns null when its widget is destroyed. Events are handled while the tool runs,
    // so a window may be gone by the time it is to be shown again.
    std::vector<QPointer<QWidget>> hidden;
    for (auto* window : windows) {
        // A window that was already hidden is not recorded, so it is not shown by mistake at the
        // end.
        if (window == nullptr || !window->isVisible()) continue;
        setShown(window, false);
        hidden.emplace_back(window);
    }

    QProcess tool;
    QEventLoop wait;
    QObject::connect(&tool, &QProcess::finished, &wait, &QEventLoop::quit);
    // A program that never started emits no finished signal, so this error has to end the wait as
    // well; a crash is still followed by finished.
    QObject::connect(&tool, &QProcess::errorOccurred, &wait, [&wait](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) wait.quit();
    });
    tool.setProgram(QString::fromStdString(program.string()));
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start();
    // The start can fail inside start() itself. The quit would then come before the loop runs and
    // have no effect, and exec would wait forever.
    if (tool.state() != QProcess::NotRunning || tool.error() != QProcess::FailedToStart)
        wait.exec();
    const bool started = tool.error() != QProcess::FailedToStart;
    const QString why = tool.errorString();

    for (auto it = hidden.rbegin(); it != hidden.rend(); ++it) {
        if (*it) setShown(*it, true);
    }
    if (!started) {
        dialogs.message("无法启动窗口信息工具 " + program.string() + "：" + why.toStdString(),
                        "开启监控", MessageButtons::Ok, MessageIcon::Warning);
    }
}

}  // namespace orvoca

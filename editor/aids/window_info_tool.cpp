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

// Runs the tool with the windows out of the way; what it wrote on standard output when asked for.
QByteArray runHidingWindows(const std::filesystem::path& program, const QStringList& arguments,
                            bool readOutput, const std::vector<QWidget*>& windows,
                            Dialogs& dialogs) {
    std::vector<QPointer<QWidget>> hidden;
    for (auto* window : windows) {
        if (window == nullptr || !window->isVisible()) continue;
        setShown(window, false);
        hidden.emplace_back(window);
    }

    QProcess tool;
    QEventLoop wait;
    QObject::connect(&tool, &QProcess::finished, &wait, &QEventLoop::quit);
    QObject::connect(&tool, &QProcess::errorOccurred, &wait, [&wait](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) wait.quit();
    });
    tool.setProgram(QString::fromStdString(program.string()));
    tool.setArguments(arguments);
    tool.setProcessChannelMode(readOutput ? QProcess::ForwardedErrorChannel
                                          : QProcess::ForwardedChannels);
    tool.start();
    if (tool.state() != QProcess::NotRunning || tool.error() != QProcess::FailedToStart)
        wait.exec();
    const bool started = tool.error() != QProcess::FailedToStart;
    const QString why = tool.errorString();
    const QByteArray output = readOutput ? tool.readAllStandardOutput() : QByteArray();

    for (auto it = hidden.rbegin(); it != hidden.rend(); ++it) {
        if (*it) setShown(*it, true);
    }
    if (!started) {
        dialogs.message("无法启动窗口信息工具 " + program.string() + "：" + why.toStdString(),
                        "开启监控", MessageButtons::Ok, MessageIcon::Warning);
    }
    return output;
}

}  // namespace

void runWindowInfoTool(const std::filesystem::path& program, const std::vector<QWidget*>& windows,
                       Dialogs& dialogs) {
    runHidingWindows(program, {}, false, windows, dialogs);
}

std::optional<std::string> chooseWindowClassWithTool(const std::filesystem::path& program,
                                                     const std::vector<QWidget*>& windows,
                                                     Dialogs& dialogs) {
    const QByteArray output =
        runHidingWindows(program, {QStringLiteral("--choose-class")}, true, windows, dialogs);
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("class ")) return line.mid(6).toStdString();
    }
    return std::nullopt;
}

}  // namespace orvoca

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small window on top of the others that follows the pointer and shows, live, what is under
// it: the window's title, class and process, and the pointer on the screen and relative to the
// active window (the coordinates of a mouse command). Holding Ctrl keeps it still, so that its
// close button can be reached. To choose a window, it holds the pointer: a click says the class
// of the window under it on standard output ("class <name>") and ends the tool.
// Where the desktop tells only the active window (Wayland), the tool shows that one and stays at
// the top right; choosing gives the class of the next window that becomes active.

#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/window_inspector.h"

class QLabel;

namespace orvoca {

class SpyWindow final : public QWidget {
    Q_OBJECT
public:
    enum class Purpose { Show, ChooseClass };
    // Every title of the tool's window starts with it.
    static constexpr const char* kTitle = "窗口信息";
    // Without an inspector (no display to ask) the window says so and shows nothing else.
    explicit SpyWindow(std::unique_ptr<WindowInspector> inspector, Purpose purpose = Purpose::Show);

signals:
    // The tool ends with its window; Qt does not count a tool window as the last window.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void update();
    // Choosing: the pointer and the keys come here once the window is on the screen.
    void grabInput();
    void followPointer(DesktopPoint pointer);
    // Choosing without the window under the pointer: a change of the active window is the choice.
    void chooseByActivation(const PointerReading& reading);

    bool knowsUnderPointer() const { return inspector_ && inspector_->knowsWindowUnderPointer(); }

    std::unique_ptr<WindowInspector> inspector_;
    Purpose purpose_;
    QTimer timer_;
    QTimer grabRetry_;
    std::optional<InspectedWindow> activeAtStart_;
    bool readOnce_ = false;
    QLabel* title_;
    QLabel* className_;
    QLabel* process_;
    QLabel* onScreen_;
    QLabel* relative_;
    QLabel* mouseCommand_;
};

}  // namespace orvoca

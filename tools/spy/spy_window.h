// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small window on top of the others that follows the pointer and shows, live, what is under
// it: the window's title, class and process, and the pointer on the screen and relative to the
// active window (the coordinates of a mouse command). Holding Ctrl keeps it still, so that its
// close button can be reached.

#include <QTimer>
#include <QWidget>
#include <memory>

#include "platform/window_inspector.h"

class QLabel;

namespace orvoca {

class SpyWindow final : public QWidget {
    Q_OBJECT
public:
    // Without an inspector (no display to ask) the window says so and shows nothing else.
    explicit SpyWindow(std::unique_ptr<WindowInspector> inspector);

signals:
    // The tool ends with its window; Qt does not count a tool window as the last window.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void update();
    void followPointer(DesktopPoint pointer);

    std::unique_ptr<WindowInspector> inspector_;
    QTimer timer_;
    QLabel* title_;
    QLabel* className_;
    QLabel* process_;
    QLabel* onScreen_;
    QLabel* relative_;
    QLabel* mouseCommand_;
};

}  // namespace orvoca

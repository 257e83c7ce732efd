// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mouse grid's window: over everything, as large as the screen, see-through but for its
// lines and numbers, and never in the way of the pointer. It holds the keyboard while shown:
// 1 to 9 narrow, Enter clicks, Escape closes.

#include <QRect>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "core/mouse_grid.h"

namespace orvoca {

class MouseGridWindow final : public QWidget, public MouseGridView {
    Q_OBJECT
public:
    MouseGridWindow();

    ScreenArea screenArea() override;
    void showGrid(const ScreenArea& current) override;
    void hideGrid() override;
    void setCommandHandler(CommandHandler handler) override { handler_ = std::move(handler); }

    // The cells as drawn, in window coordinates (tests compare them with the rules).
    QRect cellRect(int cell) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void grabKeys();

    ScreenArea current_;
    // In window coordinates, as the shape holds them.
    std::vector<QRect> lines_;
    CommandHandler handler_;
    // The keyboard can only be taken once the window is on the screen.
    QTimer grabRetry_;
};

}  // namespace orvoca

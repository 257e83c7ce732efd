// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/mouse_grid_window.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace orvoca {
namespace {

// Lays a numbered three-by-three grid over a part of the screen and turns key presses into actions
// for handler_. showGrid() stores the area and the lines, and both the window's mask and
// paintEvent() are derived from them, so the two have to agree. The window lets the mouse through
// and bypasses the window manager, so it gets its keys by grabbing the keyboard, which grabRetry_
// repeats until it succeeds.
constexpr int kLineWidth = 4;
constexpr int kLabelSize = 36;
constexpr int kGrabRetryMs = 10;

QRect toRect(const ScreenArea& a) {
    return {a.x, a.y, a.width, a.height};
}

// The plate shrinks with its cell so that it does not spill over: a cell of 50 by 20 gets a plate
// of 20 by 20 at its centre.
QRect labelRect(const QRect& cell) {
    const int size = std::min({kLabelSize, cell.width(), cell.height()});
    return {cell.center().x() - size / 2, cell.center().y() - size / 2, size, size};
}

}  // namespace

MouseGridWindow::MouseGridWindow()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput |
                           Qt::Tool) {
    setObjectName(QStringLiteral("鼠标网格"));
    setWindowTitle(QStringLiteral("鼠标网格"));
    setFocusPolicy(Qt::StrongFocus);
    grabRetry_.setInterval(kGrabRetryMs);
    connect(&grabRetry_, &QTimer::timeout, this, &MouseGridWindow::grabKeys);
}

// Takes the screen under the pointer, or the primary one if the pointer is on none; without any
// screen the area is empty.
ScreenArea MouseGridWindow::screenArea() {
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    const QRect r = screen->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

// The grid is kept in screen coordinates and painted in the window's own: with the window at x =
// 1920, a cell at 2000 is drawn at 80.
QRect MouseGridWindow::cellRect(int cell) const {
    return toRect(gridCell(current_, cell)).translated(-pos());
}

void MouseGridWindow::showGrid(const ScreenArea& current) {
    current_ = current;
    // Has to come before the rectangles below, which are moved by the window's new pos().
    setGeometry(toRect(screenArea()));
    // Only the lines and the numbers are the window; the rest shows what lies below, even
    // without a compositor.
    const QRect area = toRect(current).translated(-pos());
    // The cells add only their top and left lines, so the outer bottom and right edges are set
    // here. QRect::bottom() is the last row inside: for rows 0 to 89 the line starts at 89 - 4 + 1
    // = 86.
    lines_ = {QRect(area.left(), area.bottom() - kLineWidth + 1, area.width(), kLineWidth),
              QRect(area.right() - kLineWidth + 1, area.top(), kLineWidth, area.height())};
    QRegion shape;
    for (int cell = 1; cell <= 9; ++cell) {
        const QRect r = cellRect(cell);
        lines_.emplace_back(r.left(), r.top(), r.width(), kLineWidth);
        lines_.emplace_back(r.left(), r.top(), kLineWidth, r.height());
        shape += labelRect(r);
    }
    for (const QRect& line : lines_) shape += line;
    setMask(shape);
    update();
    show();
    raise();
    // Started before the first attempt, because grabKeys() stops the timer as soon as it has the
    // keyboard.
    grabRetry_.start();
    grabKeys();
}

void MouseGridWindow::hideGrid() {
    grabRetry_.stop();
    releaseKeyboard();
    hide();
}

void MouseGridWindow::grabKeys() {
    const bool grabbed =
        isVisible() && windowHandle() != nullptr && windowHandle()->setKeyboardGrabEnabled(true);
    // A busy window manager maps the window late: keep trying while it is shown, or the digits
    // would go to the window below.
    if (grabbed || !isVisible()) grabRetry_.stop();
}

void MouseGridWindow::paintEvent(QPaintEvent*) {
    // The shape leaves only lines and number plates to paint on: yellow inside a black edge, so
    // that they show on light and on dark windows alike.
    const QColor yellow(255, 200, 0);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    for (const QRect& line : lines_) painter.fillRect(line.adjusted(1, 1, -1, -1), yellow);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(kLabelSize * 2 / 3);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The plates are painted after the lines and cover them where the cells are small.
    for (int cell = 1; cell <= 9; ++cell) {
        const QRect plate = labelRect(cellRect(cell));
        painter.fillRect(plate.adjusted(1, 1, -1, -1), yellow);
        painter.drawText(plate, Qt::AlignCenter, QString::number(cell));
    }
}

void MouseGridWindow::keyPressEvent(QKeyEvent* event) {
    if (!handler_) return;
    const int key = event->key();
    if (key >= Qt::Key_1 && key <= Qt::Key_9) {
        // Qt's digit keys have consecutive codes, so Key_7 - Key_0 gives cell 7. Key_0 names no
        // cell and goes to the base class.
        handler_({GridAction::Narrow, key - Qt::Key_0});
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        handler_({GridAction::Click, 0});
    } else if (key == Qt::Key_Escape) {
        handler_({GridAction::Cancel, 0});
    } else {
        QWidget::keyPressEvent(event);
    }
}

}  // namespace orvoca

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/spy/spy_window.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdio>

#include "platform/linux/x11/x11_input_grab.h"

namespace orvoca {
namespace {

// Shows, ten times a second, what the inspector reads, and in ChooseClass mode prints one window
// class and closes. If the inspector knows the window under the pointer, the window follows the
// pointer, and a choice is a click caught by an input grab. If not, it stays in a corner, and a
// choice is a change of the active window seen by update(). Either way the result is a "class ..."
// line on standard output, and closing without that line means nothing was chosen.
constexpr int kIntervalMs = 100;
constexpr int kOffset = 20;  // between the pointer and the window, so it never covers its target
constexpr int kGrabRetryMs = 10;

QLabel* valueLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(260);
    return label;
}

QString point(DesktopPoint p) {
    return QStringLiteral("%1, %2").arg(p.x).arg(p.y);
}

// Two missing windows count as the same, a missing and a present one as different. Windows are
// told apart by title and class alone.
bool sameWindow(const std::optional<InspectedWindow>& a, const std::optional<InspectedWindow>& b) {
    if (!a || !b) return a.has_value() == b.has_value();
    return a->title == b->title && a->className == b->className;
}

QString hint(SpyWindow::Purpose purpose, bool knowsUnderPointer) {
    if (!knowsUnderPointer) {
        return purpose == SpyWindow::Purpose::ChooseClass
                   ? QStringLiteral(
                         "这个桌面不告诉程序指针下的窗口：点击要选取的窗口，"
                         "它成为活动窗口时就选定。")
                   : QStringLiteral("这个桌面不告诉程序指针下的窗口，这里显示的是活动窗口。");
    }
    return purpose == SpyWindow::Purpose::ChooseClass
               ? QStringLiteral("点击要选取的窗口；按 Esc 键或右键取消。")
               : QStringLiteral("按住 Ctrl 键窗口就停住，可以点“关闭”。");
}

// Empty when the inspector gave no process id, so the row stays blank.
QString process(const InspectedWindow& w) {
    if (!w.processId) return QString();
    return QString::number(*w.processId) + QLatin1Char(' ') + QString::fromStdString(w.processName);
}

}  // namespace

SpyWindow::SpyWindow(std::unique_ptr<WindowInspector> inspector, Purpose purpose)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      inspector_(std::move(inspector)),
      purpose_(purpose) {
    setWindowTitle(QString::fromUtf8(kTitle));
    // Together with the flag against taking focus, this keeps the user's window active, which is
    // the one to be reported.
    setAttribute(Qt::WA_ShowWithoutActivating);
    title_ = valueLabel("标题", this);
    className_ = valueLabel("类名", this);
    process_ = valueLabel("进程", this);
    onScreen_ = valueLabel("屏幕坐标", this);
    relative_ = valueLabel("相对坐标", this);
    mouseCommand_ = valueLabel("鼠标命令", this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("标题："), title_);
    form->addRow(QStringLiteral("类名："), className_);
    form->addRow(QStringLiteral("进程："), process_);
    form->addRow(QStringLiteral("屏幕坐标："), onScreen_);
    form->addRow(QStringLiteral("相对活动窗口："), relative_);
    form->addRow(QStringLiteral("鼠标命令："), mouseCommand_);
    // The inspector is tested first; without one, the hint is the one for a known pointer.
    auto* hintLabel = new QLabel(hint(purpose_, !inspector_ || knowsUnderPointer()), this);
    hintLabel->setWordWrap(true);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("按钮1"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hintLabel);
    layout->addWidget(close, 0, Qt::AlignRight);

    // The window still opens, to show the reason, but no timer starts, so update() is not called
    // by it without an inspector.
    if (!inspector_) {
        title_->setText(QStringLiteral("无法连接桌面（X 服务器），读不到窗口信息。"));
        return;
    }
    connect(&timer_, &QTimer::timeout, this, &SpyWindow::update);
    timer_.start(kIntervalMs);
}

void SpyWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Both timers stop before closed() is sent, so neither a reading nor a grab is tried
    // afterwards. main() quits the program on that signal.
    timer_.stop();
    grabRetry_.stop();
    emit closed();
}

void SpyWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // It cannot follow a pointer it does not know of: it waits at the top right.
    if (inspector_ && !knowsUnderPointer()) {
        // The frame's width is taken off the right edge: with the edge at 1919 and a width of 300,
        // the window starts at 1619.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().topRight() - QPoint(frameGeometry().width(), 0));
    }
    // A grab is of use only where a click picks the window under the pointer; choosing by
    // activation needs the click to reach its window.
    if (purpose_ != Purpose::ChooseClass || !knowsUnderPointer()) return;
    grabRetry_.setInterval(kGrabRetryMs);
    // A window can be shown more than once; the unique connection keeps grabInput() from running
    // several times per tick.
    connect(&grabRetry_, &QTimer::timeout, this, &SpyWindow::grabInput, Qt::UniqueConnection);
    grabRetry_.start();
}

void SpyWindow::grabInput() {
    // The grabs succeed only once the window is viewable and no other program holds the pointer
    // (a click being handled holds it too). Until they do (a busy window manager maps late),
    // clicks would reach the window below and nothing could be chosen: keep trying while shown.
    QWindow* window = windowHandle();
    // There is no window handle until the native window exists; the timer then simply comes round
    // again.
    if (window != nullptr && grabKeyboardAndPointer(*window)) grabRetry_.stop();
}

void SpyWindow::mousePressEvent(QMouseEvent* event) {
    if (purpose_ != Purpose::ChooseClass || !knowsUnderPointer()) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // Read afresh at the click, as the last timed reading may be 100 ms old and from another
        // window.
        const auto reading = inspector_->read(winId());
        if (reading && reading->underPointer) {
            std::printf("class %s\n", reading->underPointer->className.c_str());
            // Flushed so that a program reading the output through a pipe gets the line at once.
            std::fflush(stdout);
        }
    }
    // Any button closes the window; only the left one can print a class, so the others cancel.
    close();
}

void SpyWindow::keyPressEvent(QKeyEvent* event) {
    if (purpose_ == Purpose::ChooseClass && event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SpyWindow::update() {
    // Asks for the present state of the keys, because this window normally has no focus and gets
    // no key events. While Ctrl is held the whole reading is skipped, including a choice by
    // activation.
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) return;
    const auto reading = inspector_->read(winId());
    if (!reading) return;
    if (purpose_ == Purpose::ChooseClass && !knowsUnderPointer()) {
        chooseByActivation(*reading);
        // The choice may just have closed the window, and then there is nothing left to refresh.
        if (!isVisible()) return;
    }
    // With no window to report, an empty one blanks the rows instead of leaving old values.
    const InspectedWindow under =
        (knowsUnderPointer() ? reading->underPointer : reading->active).value_or(InspectedWindow{});
    title_->setText(QString::fromStdString(under.title));
    className_->setText(QString::fromStdString(under.className));
    process_->setText(process(under));
    onScreen_->setText(reading->onScreen ? point(*reading->onScreen) : QStringLiteral("不详"));
    const QString activeTitle =
        reading->active ? QString::fromStdString(reading->active->title) : QStringLiteral("无");
    relative_->setText(point(reading->relative) +
                       QStringLiteral("（活动窗口：%1）").arg(activeTitle));
    mouseCommand_->setText(
        QStringLiteral("mou_l,%1,%2").arg(reading->relative.x).arg(reading->relative.y));
    // The title carries the reading too, for window lists and for tools that read titles.
    setWindowTitle(QStringLiteral("%1：%2（相对坐标 %3）")
                       .arg(QString::fromUtf8(kTitle), QString::fromStdString(under.title),
                            point(reading->relative)));
    // Without a position on the screen the window stays where it is.
    if (reading->onScreen) followPointer(*reading->onScreen);
}

void SpyWindow::chooseByActivation(const PointerReading& reading) {
    // The first reading is only the starting point: the window that is already active must not
    // count as chosen before the user has clicked.
    if (!readOnce_) {
        readOnce_ = true;
        activeAtStart_ = reading.active;
        return;
    }
    if (!reading.active || sameWindow(reading.active, activeAtStart_)) return;
    std::printf("class %s\n", reading.active->className.c_str());
    std::fflush(stdout);
    close();
}

void SpyWindow::followPointer(DesktopPoint pointer) {
    const QPoint at(pointer.x, pointer.y);
    const QScreen* screen = QGuiApplication::screenAt(at);
    // A pointer outside every screen gives an invalid area, and both edge checks below are
    // skipped.
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    const QSize size = frameGeometry().size();
    QPoint place = at + QPoint(kOffset, kOffset);
    // Near the right or bottom edge the window goes to the other side of the pointer.
    if (area.isValid() && place.x() + size.width() > area.right())
        place.setX(at.x() - kOffset - size.width());
    if (area.isValid() && place.y() + size.height() > area.bottom())
        place.setY(at.y() - kOffset - size.height());
    // A pointer at rest causes no move request on each tick.
    if (place != pos()) move(place);
}

}  // namespace orvoca

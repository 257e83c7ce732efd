// SPDX-License-Identifier: GPL-3.0-or-later
// wayland-test-client TITLE APP_ID: a native Wayland window (Qt, QT_QPA_PLATFORM=wayland) that
// writes what it receives on standard output, one line each:
//   ready                          the window is shown
//   active 1|0                     it became active or stopped being active
//   press|release KEYSYM MODS      a key (keysym name, modifiers held: C A S M, or -)
//   text HEX                       the text a key press typed, as hex UTF-8 bytes
//   button 1|3 X Y MODS            a click, in window coordinates
//   state maximized|minimized|fullscreen|normal
//   close-request                  asked to close (the window stays)
//   frame LEFT TOP                 the size of its own decoration, left of and above the window
//   clipboard HEX                  the clipboard's text changed, as hex UTF-8 bytes
// Ctrl+V pastes the clipboard's text, logged as typed text, as a text field would. A line
// "copy HEX" on standard input puts that text on the clipboard.
// With ORVOCA_TEST_CLIENT_KEY_DELAY_US set, each key press keeps the program busy that long,
// as a slow program is.

#include <xkbcommon/xkbcommon.h>

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QSocketNotifier>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

std::string modifierLetters(Qt::KeyboardModifiers modifiers) {
    std::string letters;
    if (modifiers & Qt::ControlModifier) letters += 'C';
    if (modifiers & Qt::AltModifier) letters += 'A';
    if (modifiers & Qt::ShiftModifier) letters += 'S';
    if (modifiers & Qt::MetaModifier) letters += 'M';
    return letters.empty() ? "-" : letters;
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class LoggingWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(QRect(QPoint(0, 0), size()), Qt::white);
    }

    void exposeEvent(QExposeEvent* event) override {
        QRasterWindow::exposeEvent(event);
        if (isExposed() && !shown_) {
            shown_ = true;
            say("ready");
            const QMargins m = frameMargins();
            say("frame " + std::to_string(m.left()) + " " + std::to_string(m.top()));
        }
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            say(std::string("active ") + (event->type() == QEvent::FocusIn ? "1" : "0"));
        if (event->type() == QEvent::WindowStateChange) say("state " + stateName());
        return QRasterWindow::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        static const long delay = std::atol(qgetenv("ORVOCA_TEST_CLIENT_KEY_DELAY_US").constData());
        if (delay > 0) std::this_thread::sleep_for(std::chrono::microseconds(delay));
        logKey("press", event);
        if (event->matches(QKeySequence::Paste)) {
            const QByteArray pasted = QGuiApplication::clipboard()->text().toUtf8();
            if (!pasted.isEmpty()) say("text " + pasted.toHex().toStdString());
        }
    }
    void keyReleaseEvent(QKeyEvent* event) override { logKey("release", event); }

    void mousePressEvent(QMouseEvent* event) override {
        const int button = event->button() == Qt::LeftButton    ? 1
                           : event->button() == Qt::RightButton ? 3
                                                                : 0;
        const QPoint at = event->position().toPoint();
        say("button " + std::to_string(button) + " " + std::to_string(at.x()) + " " +
            std::to_string(at.y()) + " " + modifierLetters(event->modifiers()));
    }

    void closeEvent(QCloseEvent* event) override {
        say("close-request");
        event->ignore();
    }

private:
    void logKey(const char* kind, QKeyEvent* event) {
        if (event->isAutoRepeat()) return;
        char name[64] = "unknown";
        xkb_keysym_get_name(event->nativeVirtualKey(), name, sizeof name);
        say(std::string(kind) + " " + name + " " + modifierLetters(event->modifiers()));
        if (event->type() != QEvent::KeyPress) return;
        // What a text field would take: no shortcuts, line breaks and tabs as such.
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return;
        QByteArray text = event->text().toUtf8();
        if (text == "\r") text = "\n";
        if (!text.isEmpty() &&
            (static_cast<unsigned char>(text.at(0)) >= 0x20 || text == "\n" || text == "\t"))
            say("text " + text.toHex().toStdString());
    }

    std::string stateName() const {
        const Qt::WindowStates states = windowStates();
        if (states & Qt::WindowFullScreen) return "fullscreen";
        if (states & Qt::WindowMaximized) return "maximized";
        if (states & Qt::WindowMinimized) return "minimized";
        return "normal";
    }

    bool shown_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    qputenv("QT_QPA_PLATFORM", "wayland");
    QGuiApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QString::fromUtf8(argv[2]));  // the Wayland app_id
    LoggingWindow window;
    window.setTitle(QString::fromUtf8(argv[1]));
    window.resize(400, 300);
    window.show();
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [] {
        say("clipboard " + QGuiApplication::clipboard()->text().toUtf8().toHex().toStdString());
    });
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) return commands.setEnabled(false);
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line.rfind("copy ", 0) == 0)
                QGuiApplication::clipboard()->setText(QString::fromUtf8(
                    QByteArray::fromHex(QByteArray::fromStdString(line.substr(5)))));
        }
    });
    return app.exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// A window with a focused line edit; its application name (the first argument) gives its window
// class. Reports on standard output, one line each:
//   ready <window>        shown and active
//   key <sequence>        a key press with Ctrl or Shift held ("Ctrl+V", "Ctrl+Shift+V")
//   selection <text>      the primary selection as Shift+Insert finds it
//   text <text>           the line edit's text after each change

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

namespace {

void say(const char* kind, const QString& text) {
    std::printf("%s %s\n", kind, text.toUtf8().constData());
    std::fflush(stdout);
}

class KeyReporter final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const auto mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
            if (mods != Qt::NoModifier && key->key() != Qt::Key_Control &&
                key->key() != Qt::Key_Shift) {
                say("key", QKeySequence(key->keyCombination()).toString());
                if (key->key() == Qt::Key_Insert && mods == Qt::ShiftModifier)
                    say("selection", QApplication::clipboard()->text(QClipboard::Selection));
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1) QApplication::setApplicationName(QString::fromUtf8(argv[1]));
    QLineEdit edit;
    KeyReporter reporter;
    edit.installEventFilter(&reporter);
    QObject::connect(&edit, &QLineEdit::textChanged,
                     [](const QString& text) { say("text", text); });
    edit.setWindowTitle(QStringLiteral("粘贴目标"));
    edit.show();
    edit.activateWindow();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!edit.isActiveWindow()) return;
        say("ready", QString::number(edit.winId()));
        poll.stop();
    });
    poll.start(20);
    return QApplication::exec();
}

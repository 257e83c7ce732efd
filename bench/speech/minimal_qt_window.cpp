// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up bench: a Qt program that shows one window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    return QApplication::exec();
}

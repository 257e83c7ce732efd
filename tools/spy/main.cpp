// SPDX-License-Identifier: GPL-3.0-or-later
// orvoca-spy: shows what is under the pointer until its window is closed.

#include <QApplication>

#include "platform/linux/x11/x11_window_inspector.h"
#include "tools/spy/spy_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    orvoca::SpyWindow window(orvoca::connectX11WindowInspector());
    QObject::connect(&window, &orvoca::SpyWindow::closed, &app, &QCoreApplication::quit);
    window.show();
    return QApplication::exec();
}

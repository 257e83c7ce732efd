// SPDX-License-Identifier: GPL-3.0-or-later
// orvoca-spy: shows what is under the pointer until its window is closed.
// orvoca-spy --choose-class: says the class of the window the user clicks, then ends.

#include <QApplication>
#include <cstring>

#include "platform/linux/os/window_system_choice.h"
#include "platform/program_folder.h"
#include "tools/spy/inspector_choice.h"
#include "tools/spy/spy_window.h"

int main(int argc, char** argv) {
    orvoca::chooseWindowSystem();
    QApplication app(argc, argv);
    const bool choose = argc > 1 && std::strcmp(argv[1], "--choose-class") == 0;
    orvoca::SpyWindow window(
        orvoca::connectWindowInspector(orvoca::runningProgramFolder()),
        choose ? orvoca::SpyWindow::Purpose::ChooseClass : orvoca::SpyWindow::Purpose::Show);
    QObject::connect(&window, &orvoca::SpyWindow::closed, &app, &QCoreApplication::quit);
    window.show();
    return QApplication::exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// schemeeditor LANG NAME: edits one scheme without starting voice control.

#include <QApplication>
#include <QStringList>

#include "apps/desktop/linux_desktop.h"
#include "apps/schemeeditor/scheme_editor_program.h"
#include "platform/linux/os/session_bus.h"
#include "platform/linux/os/window_system_choice.h"
#include "platform/linux/qt/font_configuration_load.h"
#include "platform/linux/qt/qt_translations.h"
#include "platform/program_folder.h"
#include "schemes/data_location.h"
#include "windows/deferred_picture_style.h"
#include "windows/program_icon.h"
#include "windows/qt_dialogs.h"

// Sets up Qt, then hands the command line and the desktop's services to runSchemeEditor(), whose
// result is the exit code. The window system is chosen before QApplication is constructed, because
// Qt picks its platform plugin there. The dialogs come first among the services, since the desktop
// is built over them.
int main(int argc, char** argv) {
    using namespace orvoca;
    keepSessionBusFromAutolaunching();
    chooseWindowSystem();
    FontConfigurationLoad fonts;
    QApplication app(argc, argv);
    useDeferredStylePictures();
    installChineseQtTranslations(app);
    useProgramIcon();
    fonts.wait();  // before the first window measures its text
    std::vector<std::string> arguments;
    const QStringList all = QCoreApplication::arguments();
    // Starts at 1 to skip the program's own name: "schemeeditor 0 X" gives two arguments, "0" and
    // "X".
    for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(all[i].toStdString());

    QtDialogs dialogs;
    LinuxDesktop desktop(dialogs);
    return runSchemeEditor(arguments, locateDataPaths(runningProgramFolder()),
                           {desktop.clipboard, desktop.desktopShell, desktop.hyperlink, dialogs,
                            [&desktop](const AutomationBinding& automation) {
                                // Captured by reference: desktop lives in main() until
                                // runSchemeEditor() has returned.
                                return desktop.makeBuiltIns(automation);
                            },
                            desktop.textRoute});
}

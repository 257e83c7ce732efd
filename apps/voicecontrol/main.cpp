// SPDX-License-Identifier: GPL-3.0-or-later
// voicecontrol [text file]: the voice control program.

#include <QApplication>
#include <QStringList>

#include "apps/desktop/linux_desktop.h"
#include "apps/speech_loading/library_voice.h"
#include "apps/voicecontrol/recognizer_choice.h"
#include "editor/aids/editor_aid_windows.h"
#include "platform/linux/os/desktop_entry_menu.h"
#include "platform/linux/os/lock_file_instance_mark.h"
#include "platform/linux/os/session_bus.h"
#include "platform/linux/os/window_system_choice.h"
#include "platform/linux/os/xdg_autostart.h"
#include "platform/linux/qt/font_configuration_load.h"
#include "platform/linux/qt/gnome_extension_state.h"
#include "platform/linux/qt/local_channel_listener.h"
#include "platform/linux/qt/local_channel_sender.h"
#include "platform/linux/qt/qt_http_client.h"
#include "platform/linux/qt/qt_settings.h"
#include "platform/linux/qt/qt_translations.h"
#include "platform/linux/x11/x11_active_window_watch.h"
#include "platform/linux/x11/x11_pointer_input.h"
#include "platform/program_folder.h"
#include "platform/speech_library.h"
#include "platform/user_runtime_folder.h"
#include "reader/compact_reader.h"
#include "reader/reader_message.h"
#include "reader/reader_window.h"
#include "schemes/data_location.h"
#include "windows/deferred_picture_style.h"
#include "windows/instance_start.h"
#include "windows/polling_active_window_watch.h"
#include "windows/power_countdown.h"
#include "windows/program_icon.h"
#include "windows/qt_dialogs.h"
#include "windows/qt_speech_windows.h"
#include "windows/startup.h"
#include "windows/voicecontrol_program.h"
#include "windows/windows_extension_offer.h"

namespace {

// Starts the voice control program. main first lets decideStart choose, with a lock file mark and
// two local channels, whether this process exits, runs only the compact reader or becomes the full
// program. The full program picks a recognizer, builds the desktop services and the main window
// over them, and connects exit, reader and show requests before runStartup and the event loop. All
// these objects are locals of main: later ones refer to earlier ones and are destroyed before
// them, so moving a declaration can leave a dangling reference.
std::vector<std::string> commandLineArguments() {
    std::vector<std::string> arguments;
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(all[i].toStdString());
    return arguments;
}

// Below the user's private runtime folder; nothing when there is none (the mark is then
// unavailable and the channel unreachable, and the program still runs).
std::filesystem::path runtimeFile(std::string_view name) {
    const auto folder = orvoca::userRuntimeFolder();
    // Without this check the bare name would become a path relative to the current folder.
    if (folder.empty()) return {};
    return folder / std::filesystem::path(std::u8string(name.begin(), name.end()));
}

}  // namespace

int main(int argc, char** argv) {
    using namespace orvoca;
    keepSessionBusFromAutolaunching();
    chooseWindowSystem();
    FontConfigurationLoad fonts;
    QApplication app(argc, argv);
    useDeferredStylePictures();
    // The program lives on in the tray when its window is hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    installChineseQtTranslations(app);
    // Before any window: the instance message and the compact reader carry it too.
    const QIcon icon = useProgramIcon();

    fonts.wait();  // before the first window measures its text

    QtDialogs dialogs;
    LockFileInstanceMark instanceMark(runtimeFile("Orvoca.lock"));
    LocalChannelSender readerChannel(runtimeFile(kReaderChannelName));
    LocalChannelSender instanceChannel(runtimeFile(kInstanceChannelName));
    const std::string arguments = absoluteFileArgument(argumentText(commandLineArguments()));
    const StartDecision decision =
        decideStart(instanceMark, readerChannel, instanceChannel, dialogs, arguments);
    if (decision == StartDecision::Exit) return 0;

    QtSettings settings;
    DesktopEntryMenu textFileMenu(runningProgramFile(), userApplicationsFolder());
    const std::filesystem::path programFolder = runningProgramFolder();
    const ReaderServices reader{settings, dialogs, textFileMenu,
                                libraryVoices(programFolder / kSpeechLibraryFileName)};
    if (decision == StartDecision::CompactReader) {
        LocalChannelListener readerListener(runtimeFile(kReaderChannelName));
        return runCompactReader(reader, readerListener, arguments);
    }

    QtSpeechWindows speechWindows(dialogs);
    auto recognizer = chooseRecognizer(settings, speechWindows, programFolder);
    LinuxDesktop desktop(dialogs);
    QtHttpClient http;
    // The same data folder as the core finds for the store.
    EditorAidWindows editorAids(locateDataPaths(programFolder), dialogs);
    XdgAutostart autostart(runningProgramFile());  // outlives the window's entry
    // Without an X server (or XTest) the grid clicks nothing.
    NoPointerInput noPointer;
    const auto x11Pointer = connectX11PointerInput();
    // On a Wayland session X11 sees only XWayland's windows: the automation library's route to
    // the compositor tells the active one. Elsewhere, without an X server, no program's scheme
    // follows.
    const AutomationBinding automation(programFolder);
    NoActiveWindowWatch noActiveWindow;
    const std::unique_ptr<ActiveWindowWatch> activeWindow =
        onWaylandSession() ? std::make_unique<PollingActiveWindowWatch>(automation)
                           : connectX11ActiveWindowWatch();
    VoicecontrolProgram program(
        programFolder,
        {*recognizer, desktop.clipboard, desktop.desktopShell, desktop.hyperlink, settings, dialogs,
         http, editorAids, x11Pointer ? *x11Pointer : static_cast<PointerInput&>(noPointer),
         activeWindow ? *activeWindow : static_cast<ActiveWindowWatch&>(noActiveWindow), autostart,
         [&reader](QWidget& parent) { openReaderWindow(reader, &parent); }, desktop.textRoute},
        [&desktop](const AutomationBinding& automation) {
            return desktop.makeBuiltIns(automation);
        });
    // Without the icon files the main window keeps the tray's picture.
    if (!icon.isNull()) program.window.setWindowIcon(icon);
    desktop.powerCountdown.setCancelPhraseHook(cancelByPhrase(*recognizer, program.control));
    QObject::connect(&program.window, &MainWindow::exitRequested, &app, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    LocalChannelListener showRequests(runtimeFile(kInstanceChannelName));
    showOnRequest(showRequests, [&] { program.window.restoreWindow(); });
    runStartup(program.services(), program.window);
    offerWindowsExtension(windowsExtensionState(), settings, dialogs, desktop.desktopShell);
    return QApplication::exec();
}

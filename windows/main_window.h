// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window of voicecontrol: language and mode choice, status bar, menus, tray icon.

#include <QIcon>
#include <QMainWindow>
#include <QSystemTrayIcon>
#include <functional>
#include <map>
#include <vector>

#include "core/voice_control_view.h"
#include "windows/update_check.h"
#include "windows/window_services.h"

class QAction;
class QLabel;
class QMenu;
class QRadioButton;
class QTimer;

namespace orvoca {

// The backup tool beside the programs, started by "数据备份".
inline constexpr const char* kBackupToolName = "orvoca-backup";

class MainWindow final : public QMainWindow, public VoiceControlView {
    Q_OBJECT
public:
    // The core and the window need each other: the core tells its view, the window acts on the
    // core. So the window's first step makes its services, the core among them, with itself as
    // the core's view (the core calls its view only later); then it builds its widgets.
    using ServicesMaker = std::function<WindowServices(VoiceControlView& view)>;
    explicit MainWindow(const ServicesMaker& makeServices);
    ~MainWindow() override;

    void showLanguage(RecognitionLanguage language) override;
    void showOperatingMode(OperatingMode mode) override;
    void showControlState(const std::string& text) override;
    void showRecognitionState(const std::string& text) override;
    void showSchemeName(const std::string& text) override;
    void setBlinkTimerPeriod(int milliseconds) override;
    void showTrayIcon(TrayIconImage image) override;
    void showMessage(const std::string& text, const std::string& title) override;
    void openEngineDownloadWindow() override;

    // The main menu entries that need a speech engine.
    void disableEngineMenuEntries();
    // Puts the icon into the notification area with the normal picture.
    void putTrayIcon();
    QSystemTrayIcon& trayIcon() { return tray_; }
    // Whether the desktop shows tray icons (asked at each close); tests give their own answer.
    void setTrayAvailability(std::function<bool()> available) {
        trayAvailable_ = std::move(available);
    }
    QMenu& trayMenu() { return *trayMenu_; }

    // The menu entry "编辑方案": refused while no scheme is loaded; recognition is paused while
    // the window is open unless it was paused already.
    void openSchemeEditor();
    // The scheme editor, modal, without the check and the pause (the setup wizard's link).
    void showSchemeEditor();

    // Shows the window in front, as "还原窗口" does.
    void restoreWindow();
    // The close box and "隐藏窗口": into the tray, or minimised on a desktop without one.
    void putAway();

    // Close the scheme, stop the recognizer, remove the tray icon, then ask for the end.
    void endProgram();

    // "使用向导", modal; the caller hides and shows this window around it where it should.
    void runSetupWizard();
    // "数据备份": after asking, starts the backup tool and ends the program, which must not
    // hold the data files while the tool works on them.
    void dataBackup();

    // The silent update check of the start-up; a newer version is offered on this window's thread.
    void startBackgroundUpdateCheck();

signals:
    // The program should end with this exit code; main() hands it to the event loop.
    void exitRequested(int code);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildCentralWidget();
    void buildStatusBar();
    void buildMainMenu();
    struct MenuEntry {
        const char* text;  // nullptr: a separator
        std::function<void()> action;
    };
    QMenu* addMainMenu(const char* title, const std::vector<MenuEntry>& entries);
    void buildTrayMenu();
    void trayActivated(QSystemTrayIcon::ActivationReason reason);
    void showMicrophoneState();
    void openSchemeLoader();
    void openHelpPage();
    UpdateServices updateServices() const;
    std::function<void()> onControl(void (VoiceControl::*action)());

    const WindowServices services_;
    std::map<RecognitionLanguage, QRadioButton*> languageButtons_;
    std::map<OperatingMode, QRadioButton*> modeButtons_;
    QLabel* controlStateField_ = nullptr;
    QLabel* recognitionStateField_ = nullptr;
    QLabel* schemeField_ = nullptr;
    // The recognizer's microphone, hidden for a back end that hears none.
    QLabel* microphoneField_ = nullptr;
    QTimer* blinkTimer_ = nullptr;
    std::map<QString, QAction*> mainEntries_;
    QMenu* trayMenu_ = nullptr;
    QSystemTrayIcon tray_;
    std::map<TrayIconImage, QIcon> trayImages_;
    std::function<bool()> trayAvailable_ = &QSystemTrayIcon::isSystemTrayAvailable;
    // Last: its thread must end before the rest of the window goes.
    BackgroundUpdateCheck backgroundUpdateCheck_;
};

}  // namespace orvoca

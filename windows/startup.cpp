// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/startup.h"

#include <QMenuBar>

#include "windows/scheme_loading.h"

namespace orvoca {

// Brings the program from its restored settings to a shown main window. runStartup() sets the
// order: the stored mode and language are restored first, then the recognizer is probed, and the
// outcome either loads the start-up scheme or tells what is missing. The probe works through
// callbacks, so what must follow it, such as the wizard, goes into `done`.
std::string windowTitle() {
    return "Orvoca V" + std::string(kProgramVersion);
}

std::string argumentText(const std::vector<std::string>& arguments) {
    std::string joined;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) joined += ' ';
        joined += arguments[i];
    }
    // Empty arguments still add their separators, hence the trimming: "", "a b", "" join to " a b
    // ", where first is 1 and the last non-space 3, giving "a b". Text of nothing but spaces
    // returns early, as substr() would throw on npos.
    const auto first = joined.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return joined.substr(first, joined.find_last_not_of(' ') - first + 1);
}

void restoreModeAndLanguage(VoiceControl& control, const Settings& settings) {
    control.selectOperatingMode(operatingModeFromCode(settings.value(Setting::OperatingMode)));
    control.selectLanguage(recognitionLanguageFromCode(settings.value(Setting::Language)));
}

namespace {

// The conditions run in order: the "none" value skips loading, and auto-start counts only after
// the scheme has loaded, so control is not started here without it.
void loadStartupSchemeAndStart(const WindowServices& services) {
    const std::string load = services.settings.value(Setting::StartupScheme);
    if (load != kNoStartupScheme &&
        loadStartupScheme(
            {services.voiceControl, services.store, services.settings, services.dialogs}, load) &&
        services.settings.yes(Setting::AutoStart)) {
        services.voiceControl.startControl();
    }
}

void tellWhatIsMissing(const WindowServices& services, MainWindow& window, bool english) {
    // `english` means that the English engine works although Chinese does not. The menu entries
    // then stay enabled and a message is enough.
    if (english) {
        services.dialogs.message(
            "系统监测到您的英文语音识别引擎已经安装，但是没有安装中文补丁。\r\n"
            "请重新安装中文补丁。",
            "安装提示：", MessageButtons::Ok, MessageIcon::None);
        return;
    }
    window.disableEngineMenuEntries();
    window.openEngineDownloadWindow();
}

}  // namespace

// The callbacks may run after this function has returned, so they hold copies of `services` and
// `done`. `window` is held by reference and must still exist then.
void probeRecognizer(const WindowServices& services, MainWindow& window,
                     std::function<void()> done) {
    // The engine and models are probed, not the microphone: a machine without one still gets its
    // start-up scheme, and starting control then says that the microphone is missing.
    services.recognizer.prepare(
        RecognitionLanguage::Chinese, [services, &window, done](bool chinese) {
            if (chinese) {
                loadStartupSchemeAndStart(services);
                done();
                return;
            }
            // English is asked for from inside the Chinese answer, so the two preparations do not
            // overlap, and `done` runs once on either path.
            services.recognizer.prepare(RecognitionLanguage::English,
                                        [services, &window, done](bool english) {
                                            tellWhatIsMissing(services, window, english);
                                            done();
                                        });
        });
}

void runStartup(const WindowServices& services, MainWindow& window) {
    // The menu bar takes its height from the window's, so it is added: a bar of 25 gives 241 + 25
    // = 266.
    window.resize(window.width(), kClientHeight + window.menuBar()->sizeHint().height());
    services.voiceControl.setPaused(false);
    window.startBackgroundUpdateCheck();
    restoreModeAndLanguage(services.voiceControl, services.settings);
    services.voiceControl.setCurrentSchemeName("");
    window.setWindowTitle(QString::fromStdString(windowTitle()));
    window.putTrayIcon();
    // The wizard undoes what the probe started and comes before the window. Without it the
    // window comes first and the models load behind it.
    if (services.settings.yes(Setting::SetupWizard)) {
        probeRecognizer(services, window, [&window] {
            window.runSetupWizard();
            window.show();
        });
        return;
    }
    window.show();
    probeRecognizer(services, window, [] {});
}

}  // namespace orvoca

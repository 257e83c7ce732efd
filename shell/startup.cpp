// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/startup.h"

#include <QMenuBar>

#include "shell/scheme_loading.h"

namespace orvoca {

// Takes the program from wired objects to a visible window. runStartup restores mode and language
// before probeRecognizer, because the probe may load the start-up scheme and start control. The
// probe asks for Chinese, then English, and its result names the first case that fits.
std::string windowTitle() {
    return "Orvoca V" + std::string(kProgramVersion);
}

std::string argumentText(const std::vector<std::string>& arguments) {
    std::string joined;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) joined += ' ';
        joined += arguments[i];
    }
    // Trims spaces only, not tabs. The arguments "", "a b", "" join to " a b " and give "a b"; no
    // arguments, or only empty ones, give an empty string.
    const auto first = joined.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return joined.substr(first, joined.find_last_not_of(' ') - first + 1);
}

void restoreModeAndLanguage(VoiceControl& control, const Settings& settings) {
    control.selectOperatingMode(operatingModeFromCode(settings.value(Setting::OperatingMode)));
    control.selectLanguage(recognitionLanguageFromCode(settings.value(Setting::Language)));
}

RecognizerProbe probeRecognizer(const ShellServices& services, MainWindow& window) {
    // The engine and models are probed, not the microphone: a machine without one still gets its
    // start-up scheme, and starting control then says that the microphone is missing.
    if (services.recognizer.offers(RecognitionLanguage::Chinese)) {
        const std::string load = services.settings.value(Setting::StartupScheme);
        // The order of the tests matters: AutoStart counts only after a scheme has been named and
        // loaded. Without a start-up scheme, control is not started here even if AutoStart is set.
        if (load != kNoStartupScheme &&
            loadStartupScheme(
                {services.control, services.store, services.settings, services.dialogs}, load) &&
            services.settings.value(Setting::AutoStart) == kYes) {
            services.control.startControl();
        }
        return RecognizerProbe::Chinese;
    }
    if (services.recognizer.offers(RecognitionLanguage::English)) {
        services.dialogs.message(
            "系统监测到您的英文语音识别引擎已经安装，但是没有安装中文补丁。\r\n"
            "请重新安装中文补丁。",
            "安装提示：", MessageButtons::Ok, MessageIcon::None);
        return RecognizerProbe::EnglishOnly;
    }
    window.disableEngineMenuEntries();
    window.openEngineDownloadWindow();
    return RecognizerProbe::None;
}

void runStartup(const ShellServices& services, MainWindow& window) {
    // kClientHeight covers only the area below the menu bar, so the bar's height is added: a
    // 22-pixel bar gives 241 + 22 = 263.
    window.resize(window.width(), kClientHeight + window.menuBar()->sizeHint().height());
    services.control.setPaused(false);
    window.startBackgroundUpdateCheck();
    restoreModeAndLanguage(services.control, services.settings);
    services.control.setCurrentSchemeName("");
    probeRecognizer(services, window);
    window.setWindowTitle(QString::fromStdString(windowTitle()));
    window.putTrayIcon();
    if (services.settings.value(Setting::SetupWizard) == kYes) window.runSetupWizard();
    window.show();
}

}  // namespace orvoca

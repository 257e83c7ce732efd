// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A view that writes everything the core shows into one ordered log, and keeps the last of each.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/voice_control_view.h"

namespace orvoca::test {

// Turns the core's calls on its view into text lines in one shared log, so a test can compare both
// the content and the order of what was shown. A line is a fixed word, followed by the value if
// there is one, with enum values spelled out, as in "trayIcon Normal". Most calls also store their
// value in a field, for tests that care just about the latest state.
inline const char* trayIconName(TrayIconImage image) {
    switch (image) {
        case TrayIconImage::Normal:
            return "Normal";
        case TrayIconImage::Active1:
            return "Active1";
        case TrayIconImage::Active2:
            return "Active2";
    }
    return "?";
}

class RecordingVoiceControlView final : public VoiceControlView {
public:
    void showLanguage(RecognitionLanguage language) override {
        // The parameter hides the field of the same name, hence this->.
        this->language = language;
        log.push_back("language " + languageCode(language));
    }
    void showOperatingMode(OperatingMode mode) override {
        this->mode = mode;
        log.push_back("mode " + std::string(operatingModeCode(mode)));
    }
    void showControlState(const std::string& text) override {
        controlState = text;
        log.push_back("controlState " + text);
    }
    void showRecognitionState(const std::string& text) override {
        recognitionState = text;
        log.push_back("recognitionState " + text);
    }
    void showSchemeName(const std::string& text) override {
        schemeName = text;
        log.push_back("schemeName " + text);
    }
    void setBlinkTimerPeriod(int milliseconds) override {
        blinkPeriod = milliseconds;
        // A period of 300 is logged as "blinkTimer 300"; expected logs must match this text
        // exactly.
        log.push_back("blinkTimer " + std::to_string(milliseconds));
    }
    void showTrayIcon(TrayIconImage image) override {
        trayIcon = image;
        log.push_back(std::string("trayIcon ") + trayIconName(image));
    }
    void showMessage(const std::string& text, const std::string& title) override {
        // Messages pile up here rather than replace each other, so an empty list means that none
        // was shown since the last clear.
        messages.emplace_back(text, title);
        log.push_back("message " + text + " | " + title);
    }
    void openEngineDownloadWindow() override { log.push_back("engineDownloadWindow"); }

    // Everything shown, in order; other doubles may append their calls here too.
    std::vector<std::string> log;
    // Without a value until the first call, which tells "never shown" from a shown value; the
    // plain strings below are empty in both cases.
    std::optional<RecognitionLanguage> language;
    std::optional<OperatingMode> mode;
    std::string controlState;
    std::string recognitionState;
    std::string schemeName;
    std::optional<int> blinkPeriod;
    std::optional<TrayIconImage> trayIcon;
    std::vector<std::pair<std::string, std::string>> messages;
};

}  // namespace orvoca::test

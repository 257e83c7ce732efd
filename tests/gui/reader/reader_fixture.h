// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader windows over settings in memory, scripted dialogs, recording voices and the real
// desktop entry menu in a temporary applications folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <fstream>

#include "platform/fake/memory_settings.h"
#include "platform/fake/recording_text_to_speech.h"
#include "platform/fake/scripted_dialogs.h"
#include "platform/linux/os/desktop_entry_menu.h"
#include "platform/text_to_speech.h"
#include "reader/reader_services.h"

namespace orvoca::test {

inline QApplication& readerApplication() {
    static int argc = 1;
    static char name[] = "orvoca_reader_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's input devices must not be torn down by the exit handlers.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

class ReaderFixture : public ::testing::Test {
protected:
    ReaderFixture() { readerApplication(); }

    ReaderServices services() {
        return {settings, dialogs, menu, [this]() -> std::unique_ptr<TextToSpeechVoice> {
                    auto voice =
                        std::make_unique<RecordingTextToSpeech>(journal, voiceNames, wavesSucceed);
                    lastVoice = voice.get();
                    return voice;
                }};
    }
    std::filesystem::path folder() const { return files.path().toStdString(); }
    std::filesystem::path writeFile(const std::string& name, const std::string& bytes) const {
        const auto file = folder() / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    // The journal from this line on.
    std::vector<std::string> callsSince(std::size_t start) const {
        return {journal->begin() + static_cast<std::ptrdiff_t>(start), journal->end()};
    }

    QTemporaryDir files;
    QTemporaryDir applications;
    MemorySettings settings;
    ScriptedDialogs dialogs;
    DesktopEntryMenu menu{"/opt/读 书/voicecontrol", applications.path().toStdString()};
    std::shared_ptr<RecordingTextToSpeech::Journal> journal =
        std::make_shared<RecordingTextToSpeech::Journal>();
    std::vector<std::string> voiceNames = {std::string(kMandarinVoiceName), "Afrikaans",
                                           "English (America)"};
    bool wavesSucceed = true;
    RecordingTextToSpeech* lastVoice = nullptr;  // the voice the last window made
};

}  // namespace orvoca::test

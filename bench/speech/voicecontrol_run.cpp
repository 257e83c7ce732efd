// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/speech/voicecontrol_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSettings>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/linux/speech/espeak_voice.h"

namespace orvoca::bench {
namespace {

constexpr size_t kChunk = 320;  // 20 ms of 16 kHz audio

}  // namespace

std::pair<Samples, size_t> saidAfterPause(const std::string& phrase, const char* voice) {
    Samples audio(8000, 0);
    const Samples speech = speech::espeakSpeech(phrase, voice, 160).value_or(Samples{});
    audio.insert(audio.end(), speech.begin(), speech.end());
    return {speech.empty() ? Samples{} : audio, audio.size() - speech.size() + speechEnd(speech)};
}

PipeMicrophone::PipeMicrophone()
    : pipe_(::open(std::getenv("ORVOCA_TEST_MICROPHONE_PIPE"), O_WRONLY | O_CLOEXEC)) {}

PipeMicrophone::~PipeMicrophone() {
    if (pipe_ >= 0) ::close(pipe_);
}

Clock::time_point PipeMicrophone::play(const Samples& audio, size_t end) {
    Clock::time_point endWritten{};
    for (size_t at = 0; at < audio.size(); at += kChunk) {
        next_ = std::max(next_, Clock::now()) + std::chrono::milliseconds(20);
        std::this_thread::sleep_until(next_);
        const size_t count = std::min(kChunk, audio.size() - at);
        if (::write(pipe_, audio.data() + at, count * 2) <= 0) break;
        if (at < end && end <= at + count) endWritten = Clock::now();
    }
    return endWritten;
}

QString VoicecontrolRun::settingsFile() const {
    return home_.filePath(QStringLiteral("Tavro软件系列/Orvoca.ini"));
}

VoicecontrolRun::VoicecontrolRun(const std::map<std::string, std::string>& settings) {
    const std::filesystem::path program = ORVOCA_PROGRAM_FOLDER;
    std::filesystem::copy(program / "fangan", folder_.path() / "fangan",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(program / "voicecontrol", folder_.path() / "voicecontrol");
    {
        QSettings ini(settingsFile(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("xiangdao"), QStringLiteral("假"));
        ini.setValue(QStringLiteral("speech/microphone"), QStringLiteral("OrvocaTestMicrophone"));
        for (const auto& [name, value] : settings)
            ini.setValue(QString::fromStdString(name), QString::fromStdString(value));
    }
    QFile::setPermissions(home_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home_.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path());
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.start(QString::fromStdString((folder_.path() / "voicecontrol").string()), {});
    started_ = process_.waitForStarted(10000);
}

VoicecontrolRun::~VoicecontrolRun() {
    process_.kill();
    process_.waitForFinished(5000);
}

std::optional<std::string> VoicecontrolRun::nextJournalLine() {
    std::ifstream in(folder_.journalFile());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.size() > journalLinesSeen_) return lines[journalLinesSeen_++];
    return std::nullopt;
}

std::optional<std::pair<std::string, Clock::time_point>> VoicecontrolRun::awaitJournalLine(
    PipeMicrophone* microphone, double seconds) {
    const Samples silence(kChunk, 0);
    for (int step = 0; step < seconds * 50; ++step) {
        if (auto line = nextJournalLine()) return std::pair{*line, Clock::now()};
        // Nobody records from a microphone that is not listened to: its pipe is not read.
        if (microphone != nullptr)
            microphone->play(silence, 0);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

std::string VoicecontrolRun::setting(const std::string& name) const {
    QSettings ini(settingsFile(), QSettings::IniFormat);
    return ini.value(QString::fromStdString(name)).toString().toStdString();
}

}  // namespace orvoca::bench

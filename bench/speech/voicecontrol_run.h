// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built voicecontrol run for a benchmark: from a temporary program folder with the journal
// automation library, with its own settings, hearing the pipe-fed microphone of
// run_with_sound_server.sh fed at the pace of real audio.

#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/speech/phrase_figures.h"
#include "tests/support/test_program_folder.h"

namespace orvoca::bench {

using Clock = std::chrono::steady_clock;

// A scheme's key commands ("phrase<TAB>key_keys"): commands that only send keys, each with the
// line the journal automation library writes for it.
struct KeyCommand {
    std::string phrase, journalLine;
};
std::vector<KeyCommand> keyCommands(const std::filesystem::path& schemeFile);

// A process's resident set in kB, in all and by what the pages belong to: shared libraries,
// the speech models (files under one of `modelFolders`), other mapped files, and heap and
// anonymous memory.
struct Resident {
    long total = -1, libraries = 0, models = 0, otherFiles = 0, anonymous = 0;
};
Resident residentOf(qint64 pid, const std::vector<std::string>& modelFolders);

// A phrase said by an espeak-ng voice after a pause, and the sample where its speech ends;
// empty when espeak-ng could not say it.
std::pair<Samples, size_t> saidAfterPause(const std::string& phrase, const char* voice);

// The microphone: kept open and fed at real pace, silence unless a phrase is being said.
class PipeMicrophone {
public:
    PipeMicrophone();
    ~PipeMicrophone();
    PipeMicrophone(const PipeMicrophone&) = delete;
    PipeMicrophone& operator=(const PipeMicrophone&) = delete;
    bool isOpen() const { return pipe_ >= 0; }
    // Plays the audio and returns when its sample `end` was due. A piece is written once its
    // last sample is due, as a sound card hands over what it has recorded; the sample `end` was
    // said that much earlier than its piece was written.
    Clock::time_point play(const Samples& audio, size_t end);
    // Writes the silence that is due by now, as a live microphone goes on delivering audio.
    void keepUp();

private:
    int pipe_;
    Clock::time_point next_ = Clock::now();
};

class VoicecontrolRun {
public:
    // Settings by their stored names, over the ones that start it without the setup wizard.
    explicit VoicecontrolRun(const std::map<std::string, std::string>& settings);
    ~VoicecontrolRun();
    bool started() const { return started_; }
    qint64 processId() const { return process_.processId(); }
    // Just before the process was started.
    Clock::time_point startedAt() const { return startedAt_; }

    // The next journal line, if one was written since the last call.
    std::optional<std::string> nextJournalLine();
    // The next journal line within `seconds` while the microphone (when given) hears silence,
    // and when it was seen (looked for every 2 ms).
    std::optional<std::pair<std::string, Clock::time_point>> awaitJournalLine(
        PipeMicrophone* microphone, double seconds);
    // A setting as the program stored it; empty when it has none.
    std::string setting(const std::string& name) const;

private:
    QString settingsFile() const;

    test::TestProgramFolder folder_;
    QTemporaryDir home_;
    QProcess process_;
    bool started_ = false;
    Clock::time_point startedAt_;
    size_t journalLinesSeen_ = 0;
};

}  // namespace orvoca::bench

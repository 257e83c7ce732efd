// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/speech/voicecontrol_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSettings>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <thread>
#include <vector>

#include "platform/speech_library.h"
#include "speech/espeak/espeak_voice.h"

namespace orvoca::bench {
namespace {

constexpr size_t kSampleRate = 16000;
constexpr size_t kChunk = 320;  // 20 ms
// Has to stay the playing time of kChunk samples at kSampleRate: 320 / 16000 s = 20 ms. If only
// one of the three changed, the pipe would be fed faster or slower than real time.
constexpr auto kChunkTime = std::chrono::milliseconds(20);

}  // namespace

std::vector<KeyCommand> keyCommands(const std::filesystem::path& schemeFile) {
    std::vector<KeyCommand> commands;
    for (const std::string& line : readLines(schemeFile)) {
        const size_t tab = line.find('\t');
        // "copy<TAB>key_ctrl+c" becomes the phrase "copy" and the journal line "Send<TAB>ctrl+c":
        // tab + 5 skips the tab and the four characters of "key_". Lines without a tab or with
        // another kind of command are left out.
        if (tab != std::string::npos && line.compare(tab + 1, 4, "key_") == 0)
            commands.push_back({line.substr(0, tab), "Send\t" + line.substr(tab + 5)});
    }
    return commands;
}

Resident residentOf(qint64 pid, const std::vector<std::string>& modelFolders) {
    Resident resident;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // atol skips the blanks after the six characters of "VmRSS:" and stops at the unit.
        // Without such a line the total stays -1.
        if (line.rfind("VmRSS:", 0) == 0) resident.total = std::atol(line.c_str() + 6);
    }
    // The kernel names a mapped file by its real path: a folder reached through a symlink (or
    // named with "..") is compared as its real path too, up to a "/".
    std::vector<std::string> realFolders;
    for (const std::string& folder : modelFolders) {
        std::error_code error;
        std::string real = std::filesystem::canonical(folder, error).string();
        // The slash keeps "/models/zh" from matching "/models/zh-old/file". It also makes `real`
        // non-empty after a failed lookup, so the error is tested below: a bare "/" would match
        // every absolute path.
        real += '/';
        if (!folder.empty() && !error) realFolders.push_back(std::move(real));
    }
    auto isModel = [&realFolders](const std::string& path) {
        for (const std::string& folder : realFolders) {
            if (path.rfind(folder, 0) == 0) return true;
        }
        return false;
    };
    // A mapping's header line ("start-end perms offset dev inode [path]"), then its fields.
    static const std::regex header(R"(^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$)");
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    // Carries state from line to line: a header chooses the bucket, and the Rss line that follows
    // is added to it.
    long* bucket = &resident.anonymous;
    std::smatch match;
    for (std::string line; std::getline(smaps, line);) {
        if (std::regex_match(line, match, header)) {
            const std::string path = match[1];
            if (path.empty() || path[0] != '/' || path.rfind("/memfd:", 0) == 0)
                bucket = &resident.anonymous;  // heap, stack, anonymous and shared memory
            else if (path.find(".so") != std::string::npos)
                bucket = &resident.libraries;
            else if (isModel(path))
                bucket = &resident.models;
            else
                bucket = &resident.otherFiles;
        } else if (line.rfind("Rss:", 0) == 0) {
            *bucket += std::atol(line.c_str() + 4);
        }
    }
    return resident;
}

// The pause is 8000 samples, half a second at 16 kHz.
std::pair<Samples, size_t> saidAfterPause(const std::string& phrase, const char* voice) {
    Samples audio(8000, 0);
    const Samples speech = speech::espeakSpeech(phrase, voice, 160).value_or(Samples{});
    audio.insert(audio.end(), speech.begin(), speech.end());
    // The end counts from the start of the pause: speech of 16000 samples ending at 15000 gives
    // 24000 - 16000 + 15000 = 23000. When nothing was said the number is still not zero, so
    // callers tell failure by the empty audio.
    return {speech.empty() ? Samples{} : audio, audio.size() - speech.size() + speechEnd(speech)};
}

PipeMicrophone::PipeMicrophone()
    : pipe_(::open(std::getenv("ORVOCA_TEST_MICROPHONE_PIPE"), O_WRONLY | O_CLOEXEC)) {}

PipeMicrophone::~PipeMicrophone() {
    if (pipe_ >= 0) ::close(pipe_);
}

Clock::time_point PipeMicrophone::play(const Samples& audio, size_t end) {
    Clock::time_point endSaid{};
    for (size_t at = 0; at < audio.size(); at += kChunk) {
        // Counting on from the later of the two times keeps an even pace between pieces, yet after
        // an idle spell starts from now instead of rushing out the missed ones.
        next_ = std::max(next_, Clock::now()) + kChunkTime;
        std::this_thread::sleep_until(next_);
        const size_t count = std::min(kChunk, audio.size() - at);
        if (::write(pipe_, audio.data() + at, count * 2) <= 0) break;
        // An end on a boundary belongs to the piece before it, so one piece at most matches. With
        // end 500, the piece from 320 to 640 matches and the time is set back by 140 samples, 8750
        // microseconds. An end of 0, one past the audio or a failed write before it leaves the
        // default time point.
        if (at < end && end <= at + count)
            endSaid = Clock::now() -
                      std::chrono::microseconds((at + count - end) * 1000000 / kSampleRate);
    }
    return endSaid;
}

void PipeMicrophone::keepUp() {
    const Samples silence(kChunk, 0);
    const auto now = Clock::now();
    // At most two pieces, 40 ms, are made up after a long gap; older silence is dropped. The
    // schedule is shared with play(), so speech and silence don't overlap.
    next_ = std::max(next_, now - 2 * kChunkTime);
    while (next_ + kChunkTime <= now) {
        next_ += kChunkTime;
        if (::write(pipe_, silence.data(), kChunk * 2) <= 0) break;
    }
}

// The constructor makes home_ the program's XDG_CONFIG_HOME, and both it and setting() go through
// this path.
QString VoicecontrolRun::settingsFile() const {
    return home_.filePath(QStringLiteral("Tavro软件系列/Orvoca.ini"));
}

VoicecontrolRun::VoicecontrolRun(const std::map<std::string, std::string>& settings) {
    const std::filesystem::path program = ORVOCA_PROGRAM_FOLDER;
    std::filesystem::copy(program / "fangan", folder_.path() / "fangan",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(program / "voicecontrol", folder_.path() / "voicecontrol");
    // The speech back end is loaded from beside the program.
    std::filesystem::copy_file(program / kSpeechLibraryFileName,
                               folder_.path() / kSpeechLibraryFileName);
    {
        // The block matters: QSettings writes out pending changes when destroyed, which must
        // happen before the process starts and reads them.
        QSettings ini(settingsFile(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("xiangdao"), QStringLiteral("假"));
        ini.setValue(QStringLiteral("speech/microphone"), QStringLiteral("OrvocaTestMicrophone"));
        for (const auto& [name, value] : settings)
            ini.setValue(QString::fromStdString(name), QString::fromStdString(value));
    }
    // The folder also serves as XDG_RUNTIME_DIR, which must be open to its owner alone.
    QFile::setPermissions(home_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home_.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    startedAt_ = Clock::now();
    process_.start(QString::fromStdString((folder_.path() / "voicecontrol").string()), {});
    // True means only that the process was launched within ten seconds, not that it is listening
    // yet.
    started_ = process_.waitForStarted(10000);
}

VoicecontrolRun::~VoicecontrolRun() {
    process_.kill();
    // Waits for the process to end before the members, and with them the temporary folders it runs
    // in, are destroyed.
    process_.waitForFinished(5000);
}

std::optional<std::string> VoicecontrolRun::nextJournalLine() {
    // The whole journal is read at each call and one line handed out; further new lines wait for
    // later calls. The count works as an index, so the journal may only grow.
    const std::vector<std::string> lines = folder_.journal();
    if (lines.size() > journalLinesSeen_) return lines[journalLinesSeen_++];
    return std::nullopt;
}

std::optional<std::pair<std::string, Clock::time_point>> VoicecontrolRun::awaitJournalLine(
    PipeMicrophone* microphone, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        if (auto line = nextJournalLine()) return std::pair{*line, Clock::now()};
        // Has to run on every round, or the program would stop receiving audio while its answer is
        // awaited.
        if (microphone != nullptr) microphone->keepUp();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

std::string VoicecontrolRun::setting(const std::string& name) const {
    QSettings ini(settingsFile(), QSettings::IniFormat);
    // A missing setting and one stored as empty text look the same here.
    return ini.value(QString::fromStdString(name)).toString().toStdString();
}

}  // namespace orvoca::bench

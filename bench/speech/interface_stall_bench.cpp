// SPDX-License-Identifier: GPL-3.0-or-later
// How long the interface thread stands still while the PocketSphinx recognizer starts or changes:
// text mode (dictation) in each language, mixed mode's first start with a phrase list, a switch
// of the Chinese route and of the language, and the list of a scheme of 10,000 phrases. The
// stall is the longest gap between the beats of a 1 ms timer on that thread, from the request
// until well after the models are loaded; beside it, the time the same models (or, for the
// scheme, its grammar) take to load when opened directly in the same run. min / median / max. A
// fresh recognizer for every run, so that nothing is kept.
//
//   interface_stall_bench [runs]

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/speech/phrase_figures.h"
#include "core/core_assembly.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/fake/memory_settings.h"
#include "platform/fake/queued_step_scheduler.h"
#include "platform/fake/recording_desktop_shell.h"
#include "platform/fake/scripted_dialogs.h"
#include "speech/pocketsphinx/pocketsphinx_recognizer.h"
#include "speech/pocketsphinx/speech_models.h"
#include "speech/pocketsphinx/sphinx_decoder.h"
#include "tests/support/recording_voice_control_view.h"
#include "tests/support/test_program_folder.h"

namespace {

using namespace orvoca;
using Clock = std::chrono::steady_clock;
using Texts = std::vector<std::string>;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The longest gap between the beats of a timer on this thread while `action` runs from the
// event loop and the loop goes on for `afterwards`.
double longestStall(const std::function<void()>& action, std::chrono::milliseconds afterwards) {
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(1);
    auto last = Clock::now();
    double longest = 0;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        longest = std::max(longest, millisecondsSince(last));
        last = Clock::now();
    });
    beat.start();
    QTimer::singleShot(5, action);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < afterwards.count() + 5)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return longest;
}

// Text of this many distinct Chinese phrases of two to four characters, from a fixed pool.
Texts manyPhrases(size_t count) {
    const std::string pool =
        "我的电脑显示桌面复制粘贴抓屏关机重启录音剪切打开浏览器撤销保存窗口最大化"
        "小任务管理控制面板回收站记事本刷新语音停止继续暂训练混合模式";
    std::vector<std::string> characters;
    for (size_t at = 0; at + 3 <= pool.size(); at += 3) characters.push_back(pool.substr(at, 3));
    Texts phrases;
    const size_t n = characters.size();
    for (size_t i = 0; phrases.size() < count; ++i) {
        std::string phrase = characters[i % n] + characters[(i / n) % n];
        if (i >= n * n) phrase += characters[(i / (n * n)) % n];
        phrases.push_back(phrase);
    }
    return phrases;
}

class NoBuiltIns final : public BuiltInRunner {
public:
    void runBuiltIn(const std::string&) override {}
};

// The core on a program folder of its own, with a scheme of these voice texts beside a small
// one, listening in command mode through a real recognizer.
struct CoreWithSchemes {
    CoreWithSchemes(PocketSphinxRecognizer& recognizer, MemorySettings& settings,
                    const Texts& bigScheme)
        : parts(folder.path(), {clipboard, shell, hyperlink, settings, steps, dialogs},
                [](const AutomationBinding&) { return std::make_unique<NoBuiltIns>(); }),
          core(parts.services(recognizer, view)) {
        std::vector<CommandEntry> entries;
        for (const std::string& text : bigScheme) entries.push_back({text, "key_^c"});
        for (const auto& [name, scheme] :
             {std::pair{"小", std::vector<CommandEntry>{{"复制", "key_^c"}}}, {"大", entries}}) {
            parts.store.createScheme("0", name);
            SchemeStore writer(parts.paths);
            writer.openScheme(parts.paths.schemeFile("0", name));
            writer.appendEntries(scheme);
        }
        load("小");
        core.startControl();
    }
    // As the scheme loader does: the scheme becomes the current one and control restarts.
    void load(const std::string& name) {
        parts.store.openScheme(parts.paths.schemeFile("0", name));
        core.setCurrentSchemeName(name);
    }
    void loadAndRestart(const std::string& name) {
        load(name);
        core.stopControl();
        core.startControl();
    }

    test::TestProgramFolder folder;
    MemoryClipboard clipboard;
    RecordingDesktopShell shell;
    RecordingHyperlink hyperlink;
    QueuedStepScheduler steps;
    ScriptedDialogs dialogs;
    test::RecordingVoiceControlView view;
    CoreAssembly parts;
    VoiceControl core;
};

struct Scenario {
    const char* name;
    // Models that load for it, opened directly: the reference time.
    std::function<double()> loadReference;
    // Brings a fresh recognizer to just before the request (not measured).
    std::function<void(PocketSphinxRecognizer&, MemorySettings&)> before;
    // The request whose stall is measured.
    std::function<void(PocketSphinxRecognizer&, MemorySettings&)> request;
};

double openingMilliseconds(const std::optional<speech::LanguageSetup>& setup, bool dictation) {
    if (!setup) return -1;
    const auto start = Clock::now();
    auto decoder = dictation ? speech::SphinxDecoder::openForDictation(*setup)
                             : speech::SphinxDecoder::open(*setup);
    const double took = millisecondsSince(start);
    return decoder ? took : -1;
}

void printFigures(const char* name, std::vector<double> stalls, std::vector<double> loads) {
    auto at = [](std::vector<double>& v, double p) { return orvoca::bench::percentile(v, p); };
    std::printf(
        "%-52s longest stall of the interface thread %6.0f / %6.0f / %6.0f ms; the same "
        "loading done directly %6.0f / %6.0f / %6.0f ms\n",
        name, at(stalls, 0), at(stalls, 0.5), at(stalls, 1), at(loads, 0), at(loads, 0.5),
        at(loads, 1));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir dir;
    // A sound stream that stays open and silent: sessions run until they are stopped.
    const std::string fifo = dir.filePath("stream").toStdString();
    if (::mkfifo(fifo.c_str(), 0600) != 0) return 1;
    const int keepOpen = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    if (keepOpen < 0) return 1;

    const std::string mandarin = ORVOCA_MANDARIN_MODELS;
    auto withMandarin = [&](MemorySettings& settings) {
        settings.setValue(Setting::AudioSource, "stream:" + fifo);
        settings.setValue(Setting::MandarinModel, mandarin);
    };
    const Texts scheme = {"我的电脑", "显示桌面", "复制",     "粘贴",     "抓屏",
                          "关机",     "语音控制", "语音打字", "停止控制", "混合模式"};
    const Texts big = manyPhrases(10000);
    MemorySettings probe;
    withMandarin(probe);
    auto setupOf = [&](RecognitionLanguage language, bool model) {
        MemorySettings s;
        withMandarin(s);
        s.setValue(Setting::ChineseRoute, model ? "model" : "mapped");
        return speech::languageSetup(language, s);
    };
    const auto chinese = RecognitionLanguage::Chinese;
    const auto english = RecognitionLanguage::English;
    // A switch to or from the Mandarin model needs one.
    const bool hasMandarin = setupOf(chinese, true).value_or(speech::LanguageSetup{}).mandarinModel;
    auto viaMandarin = [hasMandarin](double load) { return hasMandarin ? load : -1; };
    // Until what a start loads is loaded.
    auto settleDown = [] { longestStall([] {}, std::chrono::seconds(2)); };
    auto nothing = [](PocketSphinxRecognizer&, MemorySettings&) {};
    auto startWithList = [&](RecognitionLanguage language) {
        return [&, language](PocketSphinxRecognizer& r, MemorySettings&) {
            r.startRecognition(language);
            r.setPhraseList(scheme);
        };
    };

    std::vector<Scenario> scenarios = {
        {"text mode, English dictation",
         [&] { return openingMilliseconds(speech::dictationSetup(english, probe), true); }, nothing,
         [&](PocketSphinxRecognizer& r, MemorySettings&) { r.startRecognition(english); }},
        {"text mode, Chinese dictation (Mandarin model)",
         [&] { return openingMilliseconds(speech::dictationSetup(chinese, probe), true); }, nothing,
         [&](PocketSphinxRecognizer& r, MemorySettings&) { r.startRecognition(chinese); }},
        {"mixed mode, Chinese, first start",
         [&] { return openingMilliseconds(setupOf(chinese, false), false); }, nothing,
         startWithList(chinese)},
        {"route switch, Chinese mapped -> Mandarin model",
         [&] { return viaMandarin(openingMilliseconds(setupOf(chinese, true), false)); },
         [&](PocketSphinxRecognizer& r, MemorySettings& s) {
             startWithList(chinese)(r, s);
             settleDown();
             r.stopRecognition();
             s.setValue(Setting::ChineseRoute, "model");
         },
         startWithList(chinese)},
        {"language switch, Chinese (Mandarin model) -> English",
         [&] { return viaMandarin(openingMilliseconds(setupOf(english, false), false)); },
         [&](PocketSphinxRecognizer& r, MemorySettings& s) {
             s.setValue(Setting::ChineseRoute, "model");
             startWithList(chinese)(r, s);
             settleDown();
             r.stopRecognition();
         },
         startWithList(english)},
        {"command mode after text mode, English",
         [&] { return openingMilliseconds(setupOf(english, false), false); },
         [&](PocketSphinxRecognizer& r, MemorySettings&) {
             r.startRecognition(english);
             settleDown();
             r.stopRecognition();
         },
         startWithList(english)},
        {"a scheme of 10,000 phrases while listening",
         [&] {
             auto decoder = speech::SphinxDecoder::open(*setupOf(chinese, false));
             const auto start = Clock::now();
             decoder->listenForPhrases(big, 50);
             return millisecondsSince(start);
         },
         [&](PocketSphinxRecognizer& r, MemorySettings& s) {
             startWithList(chinese)(r, s);
             settleDown();
         },
         [&](PocketSphinxRecognizer& r, MemorySettings&) { r.setPhraseList(big); }},
    };

    // The session's thread takes the list within 50 ms and then makes its grammar.
    scenarios.push_back({"stopped while making the grammar of 10,000 phrases",
                         scenarios.back().loadReference, scenarios.back().before,
                         [&](PocketSphinxRecognizer& r, MemorySettings&) {
                             r.setPhraseList(big);
                             QTimer::singleShot(60, [&r] { r.stopRecognition(); });
                         }});
    std::unique_ptr<CoreWithSchemes> rig;
    scenarios.push_back(
        {"a scheme of 10,000 entries loaded, control restarted", scenarios.back().loadReference,
         [&](PocketSphinxRecognizer& r, MemorySettings& s) {
             rig = std::make_unique<CoreWithSchemes>(r, s, big);
             settleDown();
         },
         [&](PocketSphinxRecognizer&, MemorySettings&) { rig->loadAndRestart("大"); }});

    for (const Scenario& scenario : scenarios) {
        std::vector<double> stalls, loads;
        for (int run = 0; run < runs; ++run) {
            const double load = scenario.loadReference();
            if (load < 0) break;
            MemorySettings settings;
            withMandarin(settings);
            PocketSphinxRecognizer recognizer(settings, nullptr,
                                              dir.filePath("users").toStdString());
            scenario.before(recognizer, settings);
            const auto wait = std::chrono::milliseconds(static_cast<int>(2 * load) + 500);
            stalls.push_back(longestStall([&] { scenario.request(recognizer, settings); }, wait));
            loads.push_back(load);
            rig.reset();
            recognizer.stopRecognition();
        }
        if (loads.empty()) {
            std::printf("%-52s models not installed, skipped\n", scenario.name);
            continue;
        }
        printFigures(scenario.name, stalls, loads);
    }
    ::close(keepOpen);
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Voice training against the real tools: prompts synthesised by espeak-ng are recorded through
// the training dialog, SphinxTrain adapts the model, and PocketSphinx loads the result.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/voice_control.h"
#include "platform/fake/memory_settings.h"
#include "platform/fake/scripted_dialogs.h"
#include "platform/wav/wav_file.h"
#include "speech/audio/file_audio_sources.h"
#include "speech/espeak/espeak_voice.h"
#include "speech/pocketsphinx/pocketsphinx_recognizer.h"
#include "speech/pocketsphinx/sphinx_decoder.h"
#include "speech/training/adaptation_files.h"
#include "speech/training/training_prompts.h"
#include "speech/training/voice_adaptation.h"
#include "speech/training/voice_trainer.h"
#include "tests/support/core_fixture.h"
#include "tests/support/modal_dialog_watch.h"
#include "tests/support/qt_test_application.h"
#include "windows/qt_speech_windows.h"
#include "windows/voice_training_dialog.h"

namespace orvoca::speech {
namespace {

namespace fs = std::filesystem;
using Samples = std::vector<int16_t>;

// Synthesised speech stands in for the user: prompts are spoken by espeak-ng, stored or streamed
// as samples, and handed to the adaptation directly, through the training dialog, or through the
// whole of voice control. The result is then judged by what lies in the adaptation folder and by
// whether a decoder or recognizer that loads it still hears a known phrase. Settings choose the
// model and the audio source, so they have to be written before a setup is built or a recognizer
// started. Dialog and recognizer report through the Qt event loop, which the tests turn themselves
// while they wait.
[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QApplication>);

// Prompts and test phrases go through the same voice, so the adapted decoder is tried on the
// speaker it was adapted to. A language other than English gets the Mandarin voice.
const char* voiceOf(RecognitionLanguage language) {
    return language == RecognitionLanguage::English ? "en-us" : "cmn-latn-pinyin";
}

// A failed synthesis marks the test as failed but returns no samples instead of reading an empty
// optional. ASSERT cannot be used here, because it returns without a value and this function has
// one.
Samples said(const std::string& text, RecognitionLanguage language) {
    auto samples = espeakSpeech(text, voiceOf(language), 150);
    EXPECT_TRUE(samples.has_value()) << text;
    return samples.value_or(Samples{});
}

// The two vectors must be different objects: inserting a vector's own range into itself is
// undefined.
void append(Samples& to, const Samples& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// A file that is missing gives an empty string, the same as an empty file, so callers can compare
// contents without asking first whether the file exists.
std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whatever adaptation the folder holds, as it would be loaded (empty: none).
std::string adaptationIn(const fs::path& folder) {
    // The separator keeps the two parts apart, so text moving from one file to the other would
    // show as a change. With neither file present the result is exactly "|".
    return contentOf(transformFile(folder)) + "|" + contentOf(meansFile(folder));
}

// Works on a copy, since loading an adaptation fills in fields of the setup it is given and the
// caller's must stay unadapted. Success takes both a true return and an empty message.
bool holdsUsableAdaptation(const fs::path& folder, const LanguageSetup& setup) {
    LanguageSetup adapted = setup;
    std::string problem;
    return useAdaptation(folder, adapted, problem) && problem.empty();
}

// A WAV-fed microphone that stops at a gate until the test opens it, so the test can look at
// the dialog between two prompts, as a user pausing would let it.
class GatedSource final : public AudioSource {
public:
    // The gate is an index into the samples: the first sample held back. The flag is shared with
    // the test, which raises it while the source may be being read on another thread, hence the
    // atomic.
    GatedSource(Samples audio, size_t gate, std::shared_ptr<std::atomic<bool>> open)
        : audio_(std::move(audio)), gate_(gate), open_(std::move(open)) {}
    // Has three outcomes: samples, 0 for "nothing yet", and no value for the end of the audio.
    // With a gate at 30000, a position of 29900 and room for 512, it hands out 100 samples, then
    // answers 0 until the gate opens, and goes on from sample 30000.
    std::optional<size_t> read(int16_t* buffer, size_t capacity) override {
        // Capped at the audio's length, so a gate beyond the end cannot lead to reading past the
        // samples.
        const size_t end = *open_ ? audio_.size() : std::min(gate_, audio_.size());
        // Tested before the gate: once all is read the source must end, whereas the next test
        // would answer 0 forever.
        if (at_ >= audio_.size()) return std::nullopt;
        if (at_ >= end) {
            // The short sleep keeps a reader that polls a closed gate from spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return 0;
        }
        const size_t n = std::min(capacity, end - at_);
        std::copy_n(audio_.begin() + static_cast<long>(at_), n, buffer);
        at_ += n;
        return n;
    }

private:
    Samples audio_;
    size_t gate_;
    std::shared_ptr<std::atomic<bool>> open_;
    size_t at_ = 0;
};

// GoogleTest builds a new fixture for each test, so the folder, the settings, the cancel flag and
// the progress list start fresh and nothing carries over between tests.
class Training : public ::testing::Test {
protected:
    fs::path path(const std::string& name) const {
        return fs::path(dir.path().toStdString()) / name;
    }
    // Reads the settings at the time of the call; a model or route set afterwards does not reach a
    // setup already returned.
    LanguageSetup setupFor(RecognitionLanguage language) const {
        auto setup = languageSetup(language, settings);
        EXPECT_TRUE(setup.has_value());
        return setup.value_or(LanguageSetup{});
    }
    // Each prompt said once, as separate WAV files.
    std::vector<Recording> recordings(RecognitionLanguage language) {
        std::vector<Recording> all;
        const auto prompts = trainingPrompts({}, language);
        for (size_t i = 0; i < prompts.size(); ++i) {
            // The names depend on the index alone, so a second call in the same test overwrites
            // the files that an earlier list points to. The earlier list must be finished with by
            // then.
            const fs::path wav = path("said" + std::to_string(i) + ".wav");
            EXPECT_TRUE(writeWavFile(wav, said(prompts[i], language)));
            all.push_back({wav, prompts[i]});
        }
        return all;
    }

    QTemporaryDir dir;
    MemorySettings settings;
    std::atomic<bool> cancel{false};
    std::vector<int> progress;
    // Collects the percentages in the order reported, so a test can check that they never fall. It
    // holds the fixture's address and must not outlive it.
    std::function<void(int)> track = [this](int percent) { progress.push_back(percent); };
};

// The Mandarin model of the shared model folder (beside the repository, as CI has it) as the
// settings would name it: a folder with the acoustic model and the dictionary. Empty without it.
fs::path mandarinModelFolder(const fs::path& into) {
    // Without the variable the path is taken relative to the working directory.
    const char* source = std::getenv("ORVOCA_SOURCE_DIR");
    const fs::path shared = fs::path(source ? source : ".") / ".." / "shared" / "models" / "zh";
    const fs::path model = shared / "mandarin_ptm3_notone_3s_8k.cd_ptm_5000";
    if (!fs::exists(model / "mdef") || !fs::exists(shared / "mandarin_notone.dic")) return {};
    // Nothing is created until both the model and the dictionary were found, so an empty result
    // leaves no half-filled folder behind.
    fs::create_directories(into);
    // The targets are made absolute because a relative link is resolved from the folder holding
    // the link, not from the working directory. Creating a link that already exists throws, so the
    // folder must be new.
    fs::create_directory_symlink(fs::absolute(model), into / "acoustic");
    fs::create_symlink(fs::absolute(shared / "mandarin_notone.dic"), into / "mandarin.dic");
    return into;
}

// English, Chinese through the English model's phones, and a Mandarin model itself.
TEST_F(Training, AdaptationOfSynthesisedPromptsIsInstalledAndTheDecoderLoadsIt) {
    // Called once, ahead of the loops, because the links cannot be made a second time in the same
    // folder.
    const fs::path mandarin = mandarinModelFolder(path("mandarin"));
    for (const bool mandarinModel : {false, true}) {
        // The routes through the English model are tested either way.
        if (mandarinModel && mandarin.empty())
            GTEST_SKIP() << "no Mandarin model in ../shared/models/zh";
        for (const auto language : {RecognitionLanguage::English, RecognitionLanguage::Chinese}) {
            // English has no route through the Mandarin model, which leaves three combinations to
            // run.
            if (mandarinModel && language == RecognitionLanguage::English) continue;
            // The Mandarin model comes last, so the other routes have been checked by then.
            if (mandarinModel && mandarin.empty())
                GTEST_SKIP() << "the Mandarin models are not at ../shared/models/zh";
            SCOPED_TRACE(language == RecognitionLanguage::English ? "English"
                         : mandarinModel                          ? "Mandarin model"
                                                                  : "Chinese");
            // Both settings are written on each pass, so the choice of the pass before does not
            // linger. They must precede the setup built below.
            settings.setValue(Setting::MandarinModel, mandarinModel ? mandarin.string() : "");
            settings.setValue(Setting::ChineseRoute, mandarinModel ? "model" : "mapped");
            // Without this the second pass would append its low percentages after the first one's
            // 100, and the order check would fail.
            progress.clear();
            const LanguageSetup setup = setupFor(language);
            // Stops here if the settings did not select the intended model; the checks below would
            // otherwise test the wrong route.
            ASSERT_EQ(setup.mandarinModel, mandarinModel);
            const fs::path folder = adaptationFolder(path("user"), language, setup);
            const AdaptationResult result =
                adaptVoice(setup, recordings(language), folder, cancel, track);
            ASSERT_TRUE(result.done) << result.message;
            EXPECT_TRUE(holdsUsableAdaptation(folder, setup));
            // The scratch folder must be gone after a success, leaving just the installed result.
            EXPECT_FALSE(fs::exists(folder / "work"));
            EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
            ASSERT_FALSE(progress.empty());
            EXPECT_EQ(progress.back(), 100);

            std::string problem;
            auto adapted = setup;
            ASSERT_TRUE(useAdaptation(folder, adapted, problem)) << problem;
            // The English model gets the speaker's own means, a Mandarin model a transform.
            EXPECT_EQ(adapted.adaptedMeans.empty(), mandarinModel);
            EXPECT_EQ(adapted.adaptation.empty(), !mandarinModel);
            auto decoder = SphinxDecoder::open(adapted);
            ASSERT_NE(decoder, nullptr);
            const std::string phrase =
                language == RecognitionLanguage::English ? "open notepad" : "我的电脑";
            // The second phrase gives the decoder a wrong answer to choose, so hearing the right
            // one is not the sole possible outcome.
            ASSERT_TRUE(decoder->listenForPhrases(
                {phrase, language == RecognitionLanguage::English ? "close window" : "显示桌面"},
                50));
            // Silence surrounds the phrase. The loop below makes no closing call, so the result
            // has to come out of the blocks themselves, and the trailing silence lets the phrase
            // end within them.
            Samples audio(8000, 0);
            append(audio, said(phrase, language));
            append(audio, Samples(16000, 0));
            std::optional<std::string> heard;
            // Feeds blocks of 512 samples and stops at the first result. The last block may be
            // shorter: of 25000 samples, 48 full blocks take 24576 and the last has 424.
            for (size_t at = 0; at < audio.size() && !heard; at += 512)
                heard =
                    decoder->process(audio.data() + at, std::min<size_t>(512, audio.size() - at));
            EXPECT_EQ(heard.value_or("(nothing)"), phrase);
        }
    }
}

TEST_F(Training, CancellingOrAFailureLeavesTheEarlierAdaptationInPlace) {
    const LanguageSetup setup = setupFor(RecognitionLanguage::English);
    const fs::path folder = adaptationFolder(path("user"), RecognitionLanguage::English, setup);
    // From here on the name hides the free function that speaks a text; in this test it is the
    // list of recordings.
    const auto said = recordings(RecognitionLanguage::English);
    // A real adaptation has to be in place first, or "unchanged" below would merely compare
    // nothing with nothing.
    ASSERT_TRUE(adaptVoice(setup, said, folder, cancel, track).done);
    const std::string before = adaptationIn(folder);

    // Cancelled while the first tool runs.
    std::function<void(int)> cancelAtOnce = [this](int) { cancel = true; };
    const AdaptationResult cancelled = adaptVoice(setup, said, folder, cancel, cancelAtOnce);
    EXPECT_FALSE(cancelled.done);
    EXPECT_TRUE(cancelled.cancelled);
    // Compares the contents byte for byte, so a file rewritten with other values is noticed as
    // well as a missing one.
    EXPECT_EQ(adaptationIn(folder), before);
    EXPECT_FALSE(fs::exists(folder / "work"));

    // A recording that is no WAV file: a message, the transform untouched.
    cancel = false;
    // Copies the list, not the files: both lists name the same WAV on disk, so the fourth
    // recording is spoiled for either from here on. The temporary stream closes at the end of its
    // statement, which puts the text on disk before the adaptation reads it.
    auto broken = said;
    std::ofstream(broken[3].wav, std::ios::trunc) << "not a wav";
    const AdaptationResult failed = adaptVoice(setup, broken, folder, cancel, track);
    EXPECT_FALSE(failed.done);
    // Depends on the flag having been lowered above; a failure has to be told apart from a
    // cancellation.
    EXPECT_FALSE(failed.cancelled);
    EXPECT_FALSE(failed.message.empty());
    EXPECT_EQ(adaptationIn(folder), before);
}

// The recognizer of a speech user: a damaged adaptation of either kind is refused with a
// message, and the unadapted model still hears the phrase.
TEST_F(Training, ADamagedAdaptationIsRefusedAndTheModelItselfIsUsed) {
    const LanguageSetup setup = setupFor(RecognitionLanguage::English);
    // Starts from the model's own valid file, so that half of it has a genuine beginning and is
    // wrong by its length alone.
    const std::string means = contentOf(setup.files.acousticModel / "means");
    // The function pointer says where in an adaptation folder the content belongs, which lets one
    // loop damage either kind of file.
    struct Case {
        const char* name;
        fs::path (*file)(const fs::path&);
        std::string content;
    };
    const Case damaged[] = {
        {"transform", transformFile, "1\n3\n13\n1.0 0.0 garbage"},
        {"means cut off", meansFile, means.substr(0, means.size() / 2)},
    };
    Samples audio(8000, 0);
    append(audio, said("close window", RecognitionLanguage::English));
    append(audio, Samples(16000, 0));
    ASSERT_TRUE(writeWavFile(path("phrase.wav"), audio));
    // Both cases read this same file; each recognizer below starts it from the beginning.
    settings.setValue(Setting::AudioSource, "file:" + path("phrase.wav").string());
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.name);
        // A users folder for each case keeps the damaged file of the first out of the second, so
        // each message has one cause.
        const fs::path users = path(std::string("users-") + c.name);
        // Must be the folder the recognizer looks in for the default user, or the damage would go
        // unseen and no message would come.
        const fs::path folder =
            adaptationFolder(users / kDefaultSpeechUser, RecognitionLanguage::English, setup);
        fs::create_directories(folder);
        std::ofstream(c.file(folder), std::ios::binary) << c.content;
        // Names the model in use, so that the damaged file is what is wrong with this adaptation
        // and not a mismatch of models.
        std::ofstream(adaptedModelFile(folder)) << setup.files.acousticModel.string();

        PocketSphinxRecognizer recognizer(settings, nullptr, users);
        std::vector<std::string> heard, problems;
        bool ended = false;
        // The handlers are in place before the start, so a complaint made while the models load is
        // not missed.
        recognizer.setPhraseHandler([&](const std::string& p) { heard.push_back(p); });
        recognizer.setProblemHandler([&](const std::string& p) { problems.push_back(p); });
        recognizer.setAudioEndedHandler([&] { ended = true; });
        ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::English));
        recognizer.setPhraseList({"open notepad", "close window"});
        ASSERT_TRUE(processEventsUntil([&] { return ended; }, std::chrono::minutes(2)));
        recognizer.stopRecognition();
        // Exactly one: the refusal is told once and the fallback to the plain model adds no
        // message of its own.
        ASSERT_EQ(problems.size(), 1u);
        // Looks for the word "damaged" in the message, not for its full wording.
        EXPECT_NE(problems[0].find("损坏"), std::string::npos);
        EXPECT_EQ(heard, std::vector<std::string>{"close window"});
    }
}

// The dialog hears the prompts one after another from one recording, as a user reads them, and
// adapts the model with a progress bar when the last one is read.
TEST_F(Training, TheDialogRecordsEveryPromptAndAdaptsInTheBackground) {
    const LanguageSetup setup = setupFor(RecognitionLanguage::English);
    const auto prompts =
        trainingPrompts({"open notepad", "close window"}, RecognitionLanguage::English);
    Samples reading(8000, 0);
    // The first prompt is read badly (another sentence) and read again after 重录上一句.
    append(reading, said("nothing like the prompt at all", RecognitionLanguage::English));
    append(reading, Samples(16000, 0));
    // Taken after the silence that follows the bad reading, so the gate lies exactly where the
    // good reading of the first prompt begins.
    const size_t gate = reading.size();
    for (const std::string& prompt : prompts) {
        append(reading, said(prompt, RecognitionLanguage::English));
        append(reading, Samples(16000, 0));
    }
    // Spelled out by hand because the plan takes the folder as given.
    const fs::path folder = path("user") / "adaptation" / "english";
    auto open = std::make_shared<std::atomic<bool>>(false);
    // Each call copies the reading into a new source that starts at its first sample. The flag is
    // shared between them, and the captured locals must outlive the trainer.
    TrainingPlan plan{prompts, setup, folder, [&](std::string&) -> std::unique_ptr<AudioSource> {
                          return std::make_unique<GatedSource>(reading, gate, open);
                      }};
    // Declared before the dialog, which works on it, and therefore destroyed after it.
    VoiceTrainer training(std::move(plan));
    VoiceTrainingDialog dialog(training);
    auto* number = dialog.findChild<QLabel*>("promptNumber");
    auto* prompt = dialog.findChild<QLabel*>("promptText");
    auto* rerecord = dialog.findChild<QPushButton*>("rerecordButton");
    auto* bar = dialog.findChild<QProgressBar*>("adaptationProgress");
    // Guards the pointers: a renamed widget stops the test here instead of crashing it below.
    ASSERT_TRUE(number && prompt && rerecord && bar);
    EXPECT_EQ(prompt->text().toStdString(), "open notepad");
    // On the first prompt there is no earlier sentence to record again.
    EXPECT_FALSE(rerecord->isEnabled());
    // Reaching the second prompt shows that the bad reading was taken as a recording. The closed
    // gate then holds the dialog there, so the button can be pressed before more is heard.
    ASSERT_TRUE(
        processEventsUntil([&] { return number->text().startsWith(QStringLiteral("第 2 句")); },
                           std::chrono::minutes(1)));
    EXPECT_EQ(prompt->text().toStdString(), "close window");
    ASSERT_TRUE(rerecord->isEnabled());
    rerecord->click();
    // Checked without turning the event loop, so the click itself has to bring the first prompt
    // back.
    EXPECT_TRUE(number->text().startsWith(QStringLiteral("第 1 句")));
    EXPECT_EQ(prompt->text().toStdString(), "open notepad");
    *open = true;

    // No events are processed between opening the gate and making these connections.
    bool adapted = false;
    std::vector<int> shown;
    QObject::connect(&dialog, &VoiceTrainingDialog::adapted, [&] { adapted = true; });
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) { shown.push_back(v); });
    ASSERT_TRUE(processEventsUntil([&] { return adapted; }, std::chrono::minutes(5)))
        << dialog.findChild<QLabel*>("trainingState")->text().toStdString();
    EXPECT_TRUE(bar->isVisibleTo(&dialog));
    // More than two changes means the bar moved in steps and did not leap from empty to full.
    EXPECT_GT(shown.size(), 2u);
    EXPECT_EQ(bar->value(), 100);
    EXPECT_TRUE(holdsUsableAdaptation(folder, setup));
    // The files count from 1 as the dialog does: the first prompt, at index 0, is prompt1.wav.
    for (size_t i = 0; i < prompts.size(); ++i)
        EXPECT_TRUE(
            fs::exists(folder / "recordings" / ("prompt" + std::to_string(i + 1) + ".wav")));
    // The provisional folder must be gone once the recordings stand under their final name.
    EXPECT_FALSE(fs::exists(folder / "recordings.new"));
}

TEST_F(Training, ClosingTheDialogBeforeTheEndChangesNothing) {
    const LanguageSetup setup = setupFor(RecognitionLanguage::English);
    const fs::path folder = path("user") / "adaptation" / "english";
    const auto prompts = trainingPrompts({}, RecognitionLanguage::English);
    Samples reading(8000, 0);
    // Three prompts are read out of a longer list, so the dialog reaches the fourth and finds
    // nothing more to record.
    for (size_t i = 0; i < 3; ++i) {
        append(reading, said(prompts[i], RecognitionLanguage::English));
        append(reading, Samples(16000, 0));
    }
    ASSERT_TRUE(writeWavFile(path("reading.wav"), reading));
    {
        TrainingPlan plan{prompts, setup, folder, [&](std::string& problem) {
                              return openWavFileSource(path("reading.wav").string(), problem);
                          }};
        VoiceTrainer training(std::move(plan));
        VoiceTrainingDialog dialog(training);
        auto* number = dialog.findChild<QLabel*>("promptNumber");
        ASSERT_TRUE(
            processEventsUntil([&] { return number->text().startsWith(QStringLiteral("第 4 句")); },
                               std::chrono::minutes(1)));
        dialog.findChild<QPushButton*>("cancelButton")->click();
        // The block ends after this check, which destroys dialog and trainer before the folder is
        // examined; whatever they do on closing is included in the checks.
        EXPECT_FALSE(dialog.isVisible());
    }
    // Neither file holds anything: the form an empty or absent folder gives.
    EXPECT_EQ(adaptationIn(folder), "|");
    EXPECT_FALSE(fs::exists(folder / "recordings"));
    EXPECT_FALSE(fs::exists(folder / "recordings.new"));
}

// 语音训练 as a new user meets it, while control is stopped: the prompts (the scheme's phrases,
// the control phrases, then fillers) are read from a WAV file, the model is adapted with the
// progress bar going to 100, control is stopped again, and the next start of recognition uses
// the adaptation without a complaint and hears the scheme's phrase.
TEST(VoiceTrainingFromControl, AdaptsAndTheNextStartUsesTheAdaptation) {
    test::CoreRig rig;
    QTemporaryDir dir;
    const fs::path users = fs::path(dir.path().toStdString()) / "users";
    ScriptedDialogs dialogs;
    QtSpeechWindows windows(dialogs);
    PocketSphinxRecognizer recognizer(rig.settings, &windows, users);
    std::vector<std::string> problems, heard;
    bool ended = false;
    recognizer.setProblemHandler([&](const std::string& p) { problems.push_back(p); });
    recognizer.setAudioEndedHandler([&] { ended = true; });
    VoiceControl core{rig.services(recognizer)};
    ASSERT_TRUE(rig.store.createScheme("0", "桌面"));
    // The scheme has to be open before entries are appended, and its phrases are what training
    // takes its first prompts from.
    ASSERT_TRUE(rig.store.openScheme(rig.store.paths().schemeFile("0", "桌面")));
    ASSERT_TRUE(rig.store.appendEntry("显示桌面", "key_{LWINDOWN}d{LWINUP}"));
    ASSERT_TRUE(rig.store.appendEntry("打开记事本", "exe_gedit"));
    core.setCurrentSchemeName("桌面");

    // Has to give the same prompts in the same order as the core does, since the reading is made
    // from this list: the scheme's two phrases, the seven control phrases, then the fillers. A
    // difference would pair recordings with the wrong sentences.
    const auto prompts =
        trainingPrompts({"显示桌面", "打开记事本", "语音控制", "语音打字", "混合模式", "暂停控制",
                         "继续控制", "停止控制", "语音训练"},
                        RecognitionLanguage::Chinese);
    Samples reading(8000, 0);
    for (const std::string& prompt : prompts) {
        append(reading, said(prompt, RecognitionLanguage::Chinese));
        append(reading, Samples(16000, 0));
    }
    const fs::path wav = fs::path(dir.path().toStdString()) / "reading.wav";
    ASSERT_TRUE(writeWavFile(wav, reading));
    rig.settings.setValue(Setting::AudioSource, "file:" + wav.string());

    // Starts at -1, so a dialog that was never caught can be told from one whose bar stood at 0.
    int progressShown = -1;
    QString state;
    // Set up before the call that opens the dialog, because that call does not return until the
    // dialog is closed. The second function runs when the first one finds the button renamed.
    test::ModalDialogWatch watch(
        QStringLiteral("voiceTrainingDialog"),
        // 取消 becomes 关闭 once the adaptation has ended.
        [](QDialog& dialog) {
            return dialog.findChild<QPushButton*>("cancelButton")->text() == QStringLiteral("关闭");
        },
        [&](QDialog& dialog) {
            // The values are copied out before the click, which closes the dialog and ends access
            // to its widgets.
            progressShown = dialog.findChild<QProgressBar*>("adaptationProgress")->value();
            state = dialog.findChild<QLabel*>("trainingState")->text();
            dialog.findChild<QPushButton*>("cancelButton")->click();
        },
        240000, 50);
    core.voiceTraining();
    EXPECT_EQ(progressShown, 100) << state.toStdString();
    EXPECT_FALSE(core.state().started);
    EXPECT_FALSE(core.state().paused);
    // The u8 literal has the path built from UTF-8 whatever the narrow encoding is.
    const fs::path folder = users / fs::path(u8"默认用户") / "adaptation" / "chinese-on-english";
    const auto setup = languageSetup(RecognitionLanguage::Chinese, rig.settings);
    ASSERT_TRUE(setup.has_value());
    EXPECT_TRUE(holdsUsableAdaptation(folder, *setup));
    EXPECT_TRUE(rig.folder.journal().empty());  // nothing said during training was run

    // The next start: a phrase of the scheme, heard with the adaptation loaded.
    Samples phrase(8000, 0);
    append(phrase, said("显示桌面", RecognitionLanguage::Chinese));
    append(phrase, Samples(16000, 0));
    const fs::path phraseWav = fs::path(dir.path().toStdString()) / "phrase.wav";
    ASSERT_TRUE(writeWavFile(phraseWav, phrase));
    // Points the next start at the single phrase; otherwise it would read the whole training
    // session again.
    rig.settings.setValue(Setting::AudioSource, "file:" + phraseWav.string());
    recognizer.setPhraseHandler([&](const std::string& p) { heard.push_back(p); });
    // Both still carry what happened during training. A flag left raised would end the wait below
    // before the phrase was heard.
    problems.clear();
    ended = false;
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    recognizer.setPhraseList({"显示桌面", "打开记事本"});
    ASSERT_TRUE(processEventsUntil([&] { return ended; }, std::chrono::minutes(2)));
    recognizer.stopRecognition();
    // The message after the check is evaluated just when the check fails, and then the list has a
    // first element.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(heard, std::vector<std::string>{"显示桌面"});
}

}  // namespace
}  // namespace orvoca::speech

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/speech/voice_adaptation.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <system_error>
#include <unordered_map>

#include "platform/linux/speech/adaptation_files.h"
#include "platform/linux/speech/half_rate.h"
#include "platform/linux/speech/mixture_weights.h"
#include "platform/linux/speech/pronunciation.h"
#include "platform/linux/speech/wav_file.h"

namespace orvoca::speech {
namespace fs = std::filesystem;

namespace {

const std::string kNoTools =
    "没有找到语音训练工具（sphinxtrain 的 bw、mllr_solve 和 sphinxbase 的 sphinx_fe），"
    "不能进行语音训练。";
// Start of a message; the reason is appended where the failure happens.
const std::string kCannotAdapt = "这个语音模型不能进行训练：";

// Names of work files; built by appending (GCC 12 warns falsely about "x" + to_string).
std::string numbered(const char* prefix, size_t number) {
    std::string name(prefix);
    name += std::to_string(number);
    return name;
}

QString q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Debian keeps SphinxTrain's programs out of PATH.
QString findTool(const QString& name) {
    // Looks in SphinxTrain's folder first and in PATH second; the result is empty when neither has
    // the tool.
    const QString found =
        QStandardPaths::findExecutable(name, {QStringLiteral("/usr/lib/sphinxtrain")});
    return found.isEmpty() ? QStandardPaths::findExecutable(name) : found;
}

// The "-name value" pairs of a model's feat.params.
std::map<std::string, std::string> featureParameters(const fs::path& model) {
    // The names keep their dash, as in "-feat". A missing file gives an empty map, and a repeated
    // name keeps its last value.
    std::map<std::string, std::string> parameters;
    std::ifstream in(model / "feat.params");
    std::string name, value;
    while (in >> name >> value) parameters[name] = value;
    return parameters;
}

// Runs the tools one after another and keeps the message of the last failure. It holds references
// to the cancel flag and the progress function, so both must outlive it.
class Run {
public:
    Run(const std::atomic<bool>& cancel, const std::function<void(int)>& progress)
        : cancel_(cancel), progress_(progress) {}

    // Runs a tool to its end; false when it failed or was cancelled (message() says which).
    bool tool(const QString& program, const QStringList& arguments, int progressAfter) {
        // A cancelled run returns false without setting a message; finish() in adaptVoice() tells
        // the two cases apart by the flag.
        if (cancelled()) return false;
        QProcess process;
        // Errors go into the same output as the rest, so the tail shown after a failure can
        // include them.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForStarted())
            return fail(kCannotAdapt + program.toStdString() + " 不能启动");
        // Waits in slices of 100 ms so that a cancel is noticed soon, and reads the output as it
        // comes.
        while (!process.waitForFinished(100)) {
            output_ += process.readAll();
            if (cancel_) {
                process.kill();
                // Waits until the killed tool is gone, because its work folder is removed next.
                process.waitForFinished();
                return false;
            }
            // waitForFinished() also returns false for a process that has already ended; without
            // this test the loop would not stop then.
            if (process.state() == QProcess::NotRunning) break;
        }
        output_ += process.readAll();
        // A crash counts as a failure just like an exit code other than 0.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            const QByteArray tail = output_.right(300).trimmed();
            return fail(kCannotAdapt + QFileInfoName(program) + " 出错：" + tail.toStdString());
        }
        // Cleared after a success, so an error message quotes only the tool that failed.
        output_.clear();
        progress_(progressAfter);
        return true;
    }
    // Returns false so that a caller can store the message and leave in one statement.
    bool fail(const std::string& message) {
        message_ = message;
        return false;
    }
    bool cancelled() const { return cancel_; }
    const std::string& message() const { return message_; }

private:
    static std::string QFileInfoName(const QString& program) {
        // "/usr/lib/sphinxtrain/bw" becomes "bw".
        return program.section('/', -1).toStdString();
    }

    const std::atomic<bool>& cancel_;
    const std::function<void(int)>& progress_;
    QByteArray output_;
    std::string message_;
};

// The first dimension of a SphinxTrain binary parameter file (codebooks in "means", senones in
// "mixture_weights"); 0 when the file is no such file.
uint32_t firstDimension(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    // Skips the text header; the binary part begins right after the "endhdr" line.
    while (std::getline(in, line) && line != "endhdr") {
    }
    uint32_t magic = 0, first = 0;
    // The number is read in this machine's byte order, so a file written in the other order gives
    // 0 too.
    if (!in.read(reinterpret_cast<char*>(&magic), 4) || magic != 0x11223344) return 0;
    if (!in.read(reinterpret_cast<char*>(&first), 4)) return 0;
    return first;
}

// How bw ties the model's Gaussians: one codebook (semi-continuous), one per senone
// (continuous) or one per base phone (phonetically tied), as feat.params says or, when it does
// not, as the numbers of codebooks and senones show.
QString codebookTying(const std::string& kind, const fs::path& means, const fs::path& weights) {
    // A kind named in feat.params decides without opening the parameter files.
    if (kind == "ptm") return ".ptm.";
    if (kind == "semi") return ".semi.";
    if (kind == "cont") return ".cont.";
    // Otherwise the counts decide: 1 codebook is ".semi.", 5000 codebooks for 5000 senones is
    // ".cont.", and 40 codebooks for 5000 senones is ".ptm.".
    const uint32_t codebooks = firstDimension(means);
    if (codebooks == 1) return ".semi.";
    return codebooks == firstDimension(weights) ? ".cont." : ".ptm.";
}

bool writeRawSamples(const fs::path& file, const std::vector<int16_t>& samples) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(samples.data()),
              static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
    return static_cast<bool>(out);
}

// Maps each word to its phones as one string. Variants such as "read(2)" stay separate entries,
// and of two equal entries the first is kept.
std::unordered_map<std::string, std::string> readDictionary(const fs::path& file) {
    std::unordered_map<std::string, std::string> words;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The first blank or tab ends the word, and the phones start at the next other character.
        // Lines without phones are skipped.
        const auto space = line.find_first_of(" \t");
        if (space == std::string::npos) continue;
        const auto phones = line.find_first_not_of(" \t", space);
        if (phones == std::string::npos) continue;
        words.emplace(line.substr(0, space), line.substr(phones));
    }
    return words;
}

// The transcripts and the dictionary bw aligns the recordings with. English prompts are cut into
// words so that pauses between them can be silence; a Chinese prompt is one word.
bool writeTranscripts(const LanguageSetup& setup, const std::vector<Recording>& recordings,
                      const fs::path& work) {
    // Pronunciations come straight from the model's dictionary file, as no decoder is open here.
    const auto dictionary = readDictionary(setup.files.dictionary);
    DictionaryLookup lookup = [&](const std::string& word) -> std::optional<std::string> {
        auto found = dictionary.find(word);
        if (found == dictionary.end()) return std::nullopt;
        return found->second;
    };
    std::map<std::string, std::string> phonesOfWord;
    std::ofstream control(work / "recordings.fileids");
    std::ofstream transcripts(work / "recordings.transcription");
    for (size_t i = 0; i < recordings.size(); ++i) {
        // The number is the recording's place in the list. adaptVoice() names the sample files the
        // same way, so "r0" in the control file leads to r0.raw.
        const std::string id = numbered("r", i);
        std::vector<std::string> pieces = isChinesePhrase(recordings[i].text)
                                              ? std::vector<std::string>{recordings[i].text}
                                              : spokenEnglishWords(recordings[i].text);
        std::string line = "<s>";
        for (const std::string& piece : pieces) {
            auto phones = phrasePhones(piece, lookup, setup.mandarinModel);
            // One prompt that cannot be pronounced stops the whole training.
            if (!phones) return false;
            // The map grows only with a new pronunciation, so its size always gives an unused
            // name: w0, w1 and so on.
            const std::string word = numbered("w", phonesOfWord.size());
            // Pieces that sound the same share one word: after "two" has become w0 with "T UW",
            // "too" is written as w0 as well.
            const auto known =
                std::find_if(phonesOfWord.begin(), phonesOfWord.end(),
                             [&](const auto& entry) { return entry.second == *phones; });
            const std::string name = known != phonesOfWord.end() ? known->first : word;
            phonesOfWord[name] = *phones;
            line += " " + name;
        }
        control << id << "\n";
        // A prompt of two words gives a line such as "<s> w0 w1 </s> (r0)".
        transcripts << line << " </s> (" << id << ")\n";
    }
    // Written last, when the words of all prompts are known.
    std::ofstream dict(work / "recordings.dict");
    for (const auto& [word, phones] : phonesOfWord) dict << word << " " << phones << "\n";
    return static_cast<bool>(dict) && static_cast<bool>(transcripts);
}

}  // namespace

// Prepares the model files, turns the recordings into cepstra and transcripts, then lets bw and
// mllr_solve work in turn and installs the final transform. From the creation of the work folder
// on, every return goes through finish(), which removes that folder.
AdaptationResult adaptVoice(const LanguageSetup& setup, const std::vector<Recording>& recordings,
                            const fs::path& folder, const std::atomic<bool>& cancel,
                            const std::function<void(int)>& progress,
                            const AdaptationOptions& options) {
    AdaptationResult result;
    const QString bw = findTool("bw"), solve = findTool("mllr_solve"),
                  frontEnd = findTool("sphinx_fe"),
                  mdefConvert = findTool("pocketsphinx_mdef_convert");
    // Checked before anything is written, so missing tools leave the user's folder untouched.
    if (bw.isEmpty() || solve.isEmpty() || frontEnd.isEmpty() || mdefConvert.isEmpty()) {
        result.message = kNoTools;
        return result;
    }
    const fs::path model = setup.files.acousticModel;
    std::error_code error;
    const fs::path work = folder / "work";
    // Clears what an interrupted run may have left, so old counts cannot mix with new ones.
    fs::remove_all(work, error);
    fs::create_directories(work, error);
    Run run(cancel, progress);
    const auto finish = [&](bool done) {
        fs::remove_all(work, error);
        result.done = done;
        // A cancel that arrives after the transform is installed no longer counts, and one that
        // coincides with a failure hides the failure's message.
        result.cancelled = !done && cancel;
        if (!result.done && !result.cancelled) result.message = run.message();
        return result;
    };

    // The model as bw reads it: a text model definition and real mixture weights.
    const fs::path mdef = work / "mdef.txt";
    if (!run.tool(mdefConvert, {"-text", q(model / "mdef"), q(mdef)}, 5)) return finish(false);
    fs::path weights = model / "mixture_weights";
    // A model may carry its weights only as a sendump file; they are then unpacked into the work
    // folder, and the model folder is not written to.
    if (!fs::exists(weights, error)) {
        weights = work / "mixture_weights";
        if (!writeMixtureWeightsFromSendump(model / "sendump", weights)) {
            run.fail(kCannotAdapt + "它的混合权重无法读出。");
            return finish(false);
        }
    }
    progress(10);

    // The recordings at the model's rate (telephone-band models hear 8 kHz, as the decoder
    // gives them), as raw samples, then as cepstra.
    const bool narrow = setup.sampleRate == 8000;
    for (size_t i = 0; i < recordings.size(); ++i) {
        auto samples = readWavFile(recordings[i].wav);
        if (samples && narrow) {
            std::vector<int16_t> halved;
            // A new HalfRate for each recording, so nothing carries over from the one before.
            HalfRate().feed(samples->data(), samples->size(), halved);
            samples = std::move(halved);
        }
        if (!samples || !writeRawSamples(work / (numbered("r", i) + ".raw"), *samples)) {
            run.fail("录音文件不能读取：" + recordings[i].wav.string());
            return finish(false);
        }
        // No tool runs in this loop, so the flag is checked here after each file.
        if (cancel) return finish(false);
    }
    if (!writeTranscripts(setup, recordings, work)) {
        run.fail(kCannotAdapt + "有提示语不能发音。");
        return finish(false);
    }
    const QString params = q(model / "feat.params");
    // The transform length follows the rate: 256 samples at 8000 Hz and 512 at 16000 Hz are both
    // 32 ms. The control file names the recordings, read as .raw and written as .mfc in the work
    // folder.
    if (!run.tool(frontEnd,
                  {"-argfile", params, "-samprate", narrow ? "8000" : "16000", "-nfft",
                   narrow ? "256" : "512", "-input_endian", "little", "-c",
                   q(work / "recordings.fileids"), "-di", q(work), "-do", q(work), "-ei", "raw",
                   "-eo", "mfc"},
                  30))
        return finish(false);

    // Looking up a missing parameter gives an empty string, which the code below replaces with a
    // default or leaves out.
    auto features = featureParameters(model);
    const QString codebooks = codebookTying(features["-model"], model / "means", weights);
    // bw names the decoder's whole-utterance normalisation "current".
    const std::string cmn =
        features["-cmn"].empty() || features["-cmn"] == "batch" ? "current" : features["-cmn"];
    // The arguments that all passes share; the count folder and the earlier transform are added
    // for each pass.
    QStringList counting = {
        "-moddeffn",
        q(mdef),
        "-ts2cbfn",
        codebooks,
        "-meanfn",
        q(model / "means"),
        "-varfn",
        q(model / "variances"),
        "-mixwfn",
        q(weights),
        "-tmatfn",
        q(model / "transition_matrices"),
        "-feat",
        QString::fromStdString(features["-feat"].empty() ? "1s_c_d_dd" : features["-feat"]),
        "-cmn",
        QString::fromStdString(cmn),
        "-agc",
        "none",
        "-dictfn",
        q(work / "recordings.dict"),
        "-fdictfn",
        q(model / "noisedict"),
        "-ctlfn",
        q(work / "recordings.fileids"),
        "-lsnfn",
        q(work / "recordings.transcription"),
        "-cepdir",
        q(work)};
    if (!features["-svspec"].empty())
        counting << "-svspec" << QString::fromStdString(features["-svspec"]);
    // Each pass aligns the recordings with the model as the previous pass's transform changed it,
    // and estimates the transform from the model's own means again.
    fs::path transform;
    // At least one pass runs, even when the options ask for 0 or fewer.
    const int passes = std::max(1, options.passes);
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass has its own folder (pass0, pass1), so mllr_solve sees only the counts of that
        // pass.
        const fs::path counts = work / numbered("pass", static_cast<size_t>(pass));
        fs::create_directories(counts, error);
        QStringList arguments = counting;
        arguments << "-accumdir" << q(counts);
        // The first pass has no transform yet and aligns with the unchanged model.
        if (!transform.empty()) arguments << "-mllrmat" << q(transform);
        // The passes share the progress from 30 to about 95, with three quarters of each share for
        // bw. One pass reports 78 and 95; two passes report 54, 62, 86 and 94.
        const int done = 30 + 65 * pass / passes;
        const int share = 65 / passes;
        if (!run.tool(bw, arguments, done + share * 3 / 4)) return finish(false);
        transform = counts / "mllr_matrix";
        if (!run.tool(solve,
                      {"-meanfn", q(model / "means"), "-varfn", q(model / "variances"),
                       "-outmllrfn", q(transform), "-accumdir", q(counts), "-mllrmult",
                       options.multiplicative ? "yes" : "no"},
                      done + share))
            return finish(false);
    }
    // Installing comes last, so a cancel or failure before this point leaves the earlier transform
    // in use. It must also come before finish(), which deletes the work folder holding the new
    // one.
    if (cancel || !installTransform(folder, transform, setup)) {
        if (!cancel) run.fail("训练结果不能保存到用户文件夹。");
        return finish(false);
    }
    progress(100);
    return finish(true);
}

}  // namespace orvoca::speech

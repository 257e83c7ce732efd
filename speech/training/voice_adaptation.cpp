// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/training/voice_adaptation.h"
#include "platform/linux/qt/qt_text.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <system_error>
#include <unordered_map>

#include "platform/wav/wav_file.h"
#include "speech/audio/half_rate.h"
#include "speech/pronunciation/pronunciation.h"
#include "speech/training/adaptation_files.h"
#include "speech/training/mixture_weights.h"
#include "speech/training/sphinx_parameter_file.h"

namespace orvoca::speech {
namespace fs = std::filesystem;

namespace {

const std::string kNoTools =
    "没有找到语音训练工具（sphinxtrain 的 bw、mllr_solve、mllr_transform、map_adapt，"
    "sphinxbase 的 sphinx_fe），不能进行语音训练。";
const std::string kCannotAdapt = "这个语音模型不能进行训练：";

// Names of work files; built by appending (GCC 12 warns falsely about "x" + to_string).
std::string numbered(const char* prefix, size_t number) {
    std::string name(prefix);
    name += std::to_string(number);
    return name;
}

// Debian keeps SphinxTrain's programs out of PATH.
QString findTool(const QString& name) {
    const QString found =
        QStandardPaths::findExecutable(name, {QStringLiteral("/usr/lib/sphinxtrain")});
    return found.isEmpty() ? QStandardPaths::findExecutable(name) : found;
}

// The "-name value" pairs of a model's feat.params.
std::map<std::string, std::string> featureParameters(const fs::path& model) {
    std::map<std::string, std::string> parameters;
    std::ifstream in(model / "feat.params");
    std::string name, value;
    while (in >> name >> value) parameters[name] = value;
    return parameters;
}

class Run {
public:
    Run(const std::atomic<bool>& cancel, const std::function<void(int)>& progress)
        : cancel_(cancel), progress_(progress) {}

    // Runs a tool to its end; false when it failed or was cancelled (message() says which).
    bool tool(const QString& program, const QStringList& arguments, int progressAfter) {
        if (cancelled()) return false;
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForStarted())
            return fail(kCannotAdapt + program.toStdString() + " 不能启动");
        while (!process.waitForFinished(100)) {
            output_ += process.readAll();
            if (cancel_) {
                process.kill();
                process.waitForFinished();
                return false;
            }
            if (process.state() == QProcess::NotRunning) break;
        }
        output_ += process.readAll();
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            const QByteArray tail = output_.right(300).trimmed();
            return fail(kCannotAdapt + QFileInfoName(program) + " 出错：" + tail.toStdString());
        }
        output_.clear();
        progress_(progressAfter);
        return true;
    }
    bool fail(const std::string& message) {
        message_ = message;
        return false;
    }
    bool cancelled() const { return cancel_; }
    const std::string& message() const { return message_; }

private:
    static std::string QFileInfoName(const QString& program) {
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
    uint32_t first = 0;
    if (!readParameterHeader(in) || !in.read(reinterpret_cast<char*>(&first), 4)) return 0;
    return first;
}

// How bw ties the model's Gaussians: one codebook (semi-continuous), one per senone
// (continuous) or one per base phone (phonetically tied), as feat.params says or, when it does
// not, as the numbers of codebooks and senones show.
QString codebookTying(const std::string& kind, const fs::path& means, const fs::path& weights) {
    if (kind == "ptm") return ".ptm.";
    if (kind == "semi") return ".semi.";
    if (kind == "cont") return ".cont.";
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

std::unordered_map<std::string, std::string> readDictionary(const fs::path& file) {
    std::unordered_map<std::string, std::string> words;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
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
        const std::string id = numbered("r", i);
        std::vector<std::string> pieces = isChinesePhrase(recordings[i].text)
                                              ? std::vector<std::string>{recordings[i].text}
                                              : spokenEnglishWords(recordings[i].text);
        std::string line = "<s>";
        for (const std::string& piece : pieces) {
            auto phones = phrasePhones(piece, lookup, setup.mandarinModel);
            if (!phones) return false;
            const std::string word = numbered("w", phonesOfWord.size());
            const auto known =
                std::find_if(phonesOfWord.begin(), phonesOfWord.end(),
                             [&](const auto& entry) { return entry.second == *phones; });
            const std::string name = known != phonesOfWord.end() ? known->first : word;
            phonesOfWord[name] = *phones;
            line += " " + name;
        }
        control << id << "\n";
        transcripts << line << " </s> (" << id << ")\n";
    }
    std::ofstream dict(work / "recordings.dict");
    for (const auto& [word, phones] : phonesOfWord) dict << word << " " << phones << "\n";
    return static_cast<bool>(dict) && static_cast<bool>(transcripts);
}

}  // namespace

AdaptationOptions chosenAdaptation(const LanguageSetup& setup) {
    if (setup.mandarinModel) return {};
    return {2, AdaptationMethod::TransformThenMap, 0, 2};
}

AdaptationResult adaptVoice(const LanguageSetup& setup, const std::vector<Recording>& recordings,
                            const fs::path& folder, const std::atomic<bool>& cancel,
                            const std::function<void(int)>& progress,
                            const std::optional<AdaptationOptions>& chosen) {
    const AdaptationOptions options = chosen.value_or(chosenAdaptation(setup));
    AdaptationResult result;
    const QString bw = findTool("bw"), solve = findTool("mllr_solve"),
                  applyTransform = findTool("mllr_transform"), mapAdapt = findTool("map_adapt"),
                  frontEnd = findTool("sphinx_fe"),
                  mdefConvert = findTool("pocketsphinx_mdef_convert");
    if (bw.isEmpty() || solve.isEmpty() || applyTransform.isEmpty() || mapAdapt.isEmpty() ||
        frontEnd.isEmpty() || mdefConvert.isEmpty()) {
        result.message = kNoTools;
        return result;
    }
    const fs::path model = setup.files.acousticModel;
    std::error_code error;
    const fs::path work = folder / "work";
    fs::remove_all(work, error);
    fs::create_directories(work, error);
    Run run(cancel, progress);
    const auto finish = [&](bool done) {
        fs::remove_all(work, error);
        result.done = done;
        result.cancelled = !done && cancel;
        if (!result.done && !result.cancelled) result.message = run.message();
        return result;
    };

    // The model as bw reads it: a text model definition and real mixture weights.
    const fs::path mdef = work / "mdef.txt";
    if (!run.tool(mdefConvert, {"-text", qPath(model / "mdef"), qPath(mdef)}, 5))
        return finish(false);
    fs::path weights = model / "mixture_weights";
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
            HalfRate().feed(samples->data(), samples->size(), halved);
            samples = std::move(halved);
        }
        if (!samples || !writeRawSamples(work / (numbered("r", i) + ".raw"), *samples)) {
            run.fail("录音文件不能读取：" + recordings[i].wav.string());
            return finish(false);
        }
        if (cancel) return finish(false);
    }
    if (!writeTranscripts(setup, recordings, work)) {
        run.fail(kCannotAdapt + "有提示语不能发音。");
        return finish(false);
    }
    const QString params = qPath(model / "feat.params");
    if (!run.tool(frontEnd,
                  {"-argfile", params, "-samprate", narrow ? "8000" : "16000", "-nfft",
                   narrow ? "256" : "512", "-input_endian", "little", "-c",
                   qPath(work / "recordings.fileids"), "-di", qPath(work), "-do", qPath(work),
                   "-ei", "raw", "-eo", "mfc"},
                  30))
        return finish(false);

    auto features = featureParameters(model);
    const QString codebooks = codebookTying(features["-model"], model / "means", weights);
    // bw names the decoder's whole-utterance normalisation "current".
    const std::string cmn =
        features["-cmn"].empty() || features["-cmn"] == "batch" ? "current" : features["-cmn"];
    const fs::path means = model / "means", variances = model / "variances";
    // bw's counts of how the recordings fit the model with these means (changed by the
    // transform, when there is one).
    const auto count = [&](const fs::path& meanFile, const fs::path& counts,
                           const fs::path& transform, int progressAfter) {
        fs::create_directories(counts, error);
        QStringList arguments = {
            "-moddeffn",
            qPath(mdef),
            "-ts2cbfn",
            codebooks,
            "-meanfn",
            qPath(meanFile),
            "-varfn",
            qPath(variances),
            "-mixwfn",
            qPath(weights),
            "-tmatfn",
            qPath(model / "transition_matrices"),
            "-feat",
            QString::fromStdString(features["-feat"].empty() ? "1s_c_d_dd" : features["-feat"]),
            "-cmn",
            QString::fromStdString(cmn),
            "-agc",
            "none",
            "-dictfn",
            qPath(work / "recordings.dict"),
            "-fdictfn",
            qPath(model / "noisedict"),
            "-ctlfn",
            qPath(work / "recordings.fileids"),
            "-lsnfn",
            qPath(work / "recordings.transcription"),
            "-cepdir",
            qPath(work),
            "-accumdir",
            qPath(counts)};
        if (!features["-svspec"].empty())
            arguments << "-svspec" << QString::fromStdString(features["-svspec"]);
        if (!transform.empty()) arguments << "-mllrmat" << qPath(transform);
        return run.tool(bw, arguments, progressAfter);
    };
    const bool map = options.method != AdaptationMethod::Transform;
    const bool transformFirst = options.method != AdaptationMethod::Map;
    // Each pass aligns the recordings with the model as the previous pass's transform changed it,
    // and estimates the transform from the model's own means again.
    fs::path transform;
    const int passes = transformFirst ? std::max(1, options.passes) : 0;
    const int span = map ? 40 : 65;
    for (int pass = 0; pass < passes; ++pass) {
        const fs::path counts = work / numbered("pass", static_cast<size_t>(pass));
        const int done = 30 + span * pass / passes;
        const int share = span / passes;
        if (!count(means, counts, transform, done + share * 3 / 4)) return finish(false);
        transform = counts / "mllr_matrix";
        if (!run.tool(solve,
                      {"-meanfn", qPath(means), "-varfn", qPath(variances), "-outmllrfn",
                       qPath(transform), "-accumdir", qPath(counts)},
                      done + share))
            return finish(false);
    }
    // The means as the transform changed them, when they are kept as the speaker's copy or MAP
    // starts from them.
    fs::path adaptedMeans = means;
    if (map && !transform.empty()) {
        adaptedMeans = work / "transformed_means";
        if (!run.tool(applyTransform,
                      {"-inmeanfn", qPath(means), "-outmeanfn", qPath(adaptedMeans), "-mllrmat",
                       qPath(transform)},
                      70))
            return finish(false);
    }
    if (map) {
        // MAP moves each Gaussian the recordings reached towards them. A later pass aligns the
        // recordings with the means the earlier one made (a voice the model fits badly aligns
        // better then: of a slow voice's 20 prompts 12 align with the model, 19 after one
        // adaptation) and moves the prior means again.
        const fs::path prior = adaptedMeans;
        const int mapPasses = std::max(1, options.mapPasses);
        for (int pass = 0; pass < mapPasses; ++pass) {
            const fs::path counts = work / numbered("map", static_cast<size_t>(pass));
            const int done = 70 + 25 * pass / mapPasses, share = 25 / mapPasses;
            if (!count(adaptedMeans, counts, {}, done + share / 2)) return finish(false);
            adaptedMeans = work / numbered("means", static_cast<size_t>(pass));
            QStringList arguments = {
                "-moddeffn", qPath(mdef),    "-ts2cbfn",   codebooks,
                "-meanfn",   qPath(prior),   "-varfn",     qPath(variances),
                "-mixwfn",   qPath(weights), "-tmatfn",    qPath(model / "transition_matrices"),
                "-accumdir", qPath(counts),  "-mapmeanfn", qPath(adaptedMeans)};
            if (options.tau > 0)
                arguments << "-bayesmean"
                          << "no"
                          << "-fixedtau"
                          << "yes"
                          << "-tau" << QString::number(options.tau);
            if (!run.tool(mapAdapt, arguments, done + share)) return finish(false);
        }
    }
    if (cancel) return finish(false);
    if (map ? !installMeans(folder, adaptedMeans, setup)
            : !installTransform(folder, transform, setup)) {
        run.fail("训练结果不能保存到用户文件夹。");
        return finish(false);
    }
    progress(100);
    return finish(true);
}

}  // namespace orvoca::speech

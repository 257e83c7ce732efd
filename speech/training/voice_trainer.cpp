// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/training/voice_trainer.h"

#include <QMetaObject>
#include <QThread>
#include <system_error>

#include "platform/wav/wav_file.h"
#include "speech/audio/utterance_cutter.h"
#include "speech/training/voice_adaptation.h"

namespace orvoca::speech {
namespace fs = std::filesystem;

namespace {

// Takes a speaker through the prompts and then adapts the model to what was read. A listener
// thread cuts the audio into utterances and queues each to context_, where take writes it as the
// current prompt's WAV file; the last prompt starts a second thread that runs adaptVoice. Both
// threads report through queued calls, so they never touch current_ or handlers_ themselves.
// Recordings gather in recordings.new and take the place of the folder recordings once an
// adaptation has succeeded.
fs::path recordingFile(const fs::path& folder, size_t index) {
    return folder / ("prompt" + std::to_string(index + 1) + ".wav");
}

}  // namespace

VoiceTrainer::VoiceTrainer(TrainingPlan plan) : plan_(std::move(plan)) {}

// Both threads hold this, so they must have ended before the members go.
VoiceTrainer::~VoiceTrainer() {
    stop();
}

fs::path VoiceTrainer::newRecordings() const {
    return plan_.folder / "recordings.new";
}

void VoiceTrainer::start(Handlers handlers) {
    handlers_ = std::move(handlers);
    std::error_code error;
    fs::remove_all(newRecordings(), error);
    fs::create_directories(newRecordings(), error);
    startListening();
}

// Handlers go first, so reports still queued find nothing to call. Blocks until both threads have
// ended, and only then deletes the files the adaptation may be reading.
void VoiceTrainer::stop() {
    handlers_ = {};
    stopListening();
    if (adapter_) {
        cancelAdaptation_ = true;
        adapter_->wait();
        delete adapter_;
        adapter_ = nullptr;
    }
    std::error_code error;
    fs::remove_all(newRecordings(), error);
}

void VoiceTrainer::startListening() {
    std::string problem;
    auto source = plan_.openSource ? plan_.openSource(problem) : nullptr;
    if (!source) {
        if (handlers_.problem) handlers_.problem(problem.empty() ? "没有可用的麦克风。" : problem);
        return;
    }
    // Each listener gets its own flag, shared with its queued reports: those of a stopped listener
    // stay silenced even after another has started.
    stopListening_ = std::make_shared<std::atomic<bool>>(false);
    // Ownership crosses into the thread as a raw pointer; the unique_ptr at the top of the lambda
    // takes it over.
    AudioSource* raw = source.release();
    listener_ = QThread::create([this, raw, stop = stopListening_] {
        std::unique_ptr<AudioSource> audio(raw);
        UtteranceCutter cutter;
        std::vector<int16_t> buffer(512);
        int sinceLevel = 0;
        while (!*stop) {
            auto count = audio->read(buffer.data(), buffer.size());
            // A read without a value ends the loop, but the finished thread stays in listener_
            // until stopListening joins it.
            if (!count) break;
            for (auto& utterance : cutter.feed(buffer.data(), *count)) {
                QMetaObject::invokeMethod(
                    &context_,
                    [this, stop, u = std::move(utterance)]() mutable {
                        // Checked again here, because the utterance may have been queued before
                        // the listener was stopped.
                        if (!*stop) take(std::move(u));
                    },
                    Qt::QueuedConnection);
            }
            // Reports every third read, so at most 3 * 512 = 1536 samples apart; a level of 0.5 is
            // sent as 50.
            if (++sinceLevel >= 3) {
                sinceLevel = 0;
                const int level = static_cast<int>(cutter.level() * 100);
                QMetaObject::invokeMethod(
                    &context_,
                    [this, stop, level] {
                        if (!*stop && handlers_.level) handlers_.level(level);
                    },
                    Qt::QueuedConnection);
            }
        }
    });
    listener_->start();
}

// Does nothing without a listener, so repeated calls do no harm. It must not run on the listener
// thread, which cannot wait for itself.
void VoiceTrainer::stopListening() {
    if (!listener_) return;
    *stopListening_ = true;
    listener_->wait();
    delete listener_;
    listener_ = nullptr;
}

void VoiceTrainer::take(std::vector<int16_t> utterance) {
    // Utterances can still arrive between the last prompt and the queued stop of the listener.
    if (current_ >= plan_.prompts.size()) return;
    // On failure current_ stays, so the next utterance is tried for the same prompt.
    if (!writeWavFile(recordingFile(newRecordings(), current_), utterance)) {
        if (handlers_.problem) handlers_.problem("录音不能保存到用户文件夹。");
        return;
    }
    ++current_;
    if (handlers_.promptTaken) handlers_.promptTaken();
    if (current_ == plan_.prompts.size()) startAdaptation();
}

// Steps back one prompt: with current_ at 3 it becomes 2 and prompt3.wav is deleted, to be written
// again by the next utterance. Refused once all prompts are read, since the adaptation then uses
// the files.
void VoiceTrainer::rerecord() {
    if (current_ == 0 || current_ >= plan_.prompts.size()) return;
    --current_;
    std::error_code error;
    fs::remove(recordingFile(newRecordings(), current_), error);
}

void VoiceTrainer::startAdaptation() {
    // The prompts are read; what the microphone hears now is no recording. The listener is
    // stopped from the event loop: this runs inside one of its reports.
    QMetaObject::invokeMethod(
        &context_, [this] { stopListening(); }, Qt::QueuedConnection);
    if (handlers_.adaptationStarted) handlers_.adaptationStarted();
    std::vector<Recording> recordings;
    // Pairing by index holds because take advances only after prompt i has been written to file i.
    for (size_t i = 0; i < plan_.prompts.size(); ++i)
        recordings.push_back({recordingFile(newRecordings(), i), plan_.prompts[i]});
    adapter_ = QThread::create([this, recordings] {
        const AdaptationResult result = adaptVoice(plan_.setup, recordings, plan_.folder,
                                                   cancelAdaptation_, [this](int percent) {
                                                       QMetaObject::invokeMethod(
                                                           &context_,
                                                           [this, percent] {
                                                               if (handlers_.progress)
                                                                   handlers_.progress(percent);
                                                           },
                                                           Qt::QueuedConnection);
                                                   });
        // Queued after the progress reports to the same object, so it is handled after them.
        QMetaObject::invokeMethod(
            &context_,
            [this, result] { finishAdaptation(result.done, result.cancelled, result.message); },
            Qt::QueuedConnection);
    });
    adapter_->start();
}

void VoiceTrainer::finishAdaptation(bool done, bool cancelled, const std::string& message) {
    if (!adapter_) return;  // stopped meanwhile
    // The result is queued from inside the thread's function, so the thread may still be running;
    // it must end before it is deleted.
    adapter_->wait();
    delete adapter_;
    adapter_ = nullptr;
    if (done) {
        // The recordings that made the adaptation replace the earlier ones.
        std::error_code error;
        const fs::path kept = plan_.folder / "recordings";
        // A directory cannot be renamed onto one that has files in it, so the old one is removed
        // first.
        fs::remove_all(kept, error);
        fs::rename(newRecordings(), kept, error);
    }
    if (!handlers_.finished) return;
    // Done is tested first: a cancel that came too late to stop the adaptation still reports
    // Adapted.
    handlers_.finished(done        ? TrainingOutcome::Adapted
                       : cancelled ? TrainingOutcome::Cancelled
                                   : TrainingOutcome::Failed,
                       message);
}

// Unlike stop, keeps the handlers and does not wait for the adaptation. While prompts are still
// being read it just ends the listening, and finished is not called.
void VoiceTrainer::cancel() {
    if (adapter_) {
        // Ends the running tool; finished follows once the adaptation has stopped.
        cancelAdaptation_ = true;
        return;
    }
    stopListening();
}

}  // namespace orvoca::speech

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/speech/voice_training_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <system_error>

#include "platform/linux/speech/utterance_cutter.h"
#include "platform/linux/speech/voice_adaptation.h"
#include "platform/linux/speech/wav_file.h"

namespace orvoca::speech {
namespace fs = std::filesystem;

namespace {

// Runs a training session on the GUI thread with two helper threads that reach the widgets only
// through queued calls. The listener thread cuts microphone input into utterances; each one is
// written as the current prompt's WAV file and moves current_ forward. When current_ reaches the
// number of prompts, the adapter thread runs adaptVoice on those files and reports back to
// finishAdaptation. Both threads use the dialog's members, so the destructor stops and joins them
// before those members go away.
const QString kRead = QStringLiteral("请朗读上面的句子，读完稍停一下。");

// The index counts from 0 and the file names from 1: index 0 gives prompt1.wav.
fs::path recordingFile(const fs::path& folder, size_t index) {
    return folder / ("prompt" + std::to_string(index + 1) + ".wav");
}

}  // namespace

VoiceTrainingDialog::VoiceTrainingDialog(TrainingPlan plan, QWidget* parent)
    : QDialog(parent),
      plan_(std::move(plan)),
      number_(new QLabel(this)),
      prompt_(new QLabel(this)),
      state_(new QLabel(this)),
      level_(new QProgressBar(this)),
      progress_(new QProgressBar(this)),
      rerecord_(new QPushButton(QStringLiteral("重录上一句"), this)),
      cancel_(new QPushButton(QStringLiteral("取消"), this)) {
    setObjectName("voiceTrainingDialog");
    setWindowTitle(QStringLiteral("语音训练"));
    auto* layout = new QVBoxLayout(this);
    number_->setObjectName("promptNumber");
    layout->addWidget(number_);
    prompt_->setObjectName("promptText");
    prompt_->setWordWrap(true);
    QFont big = prompt_->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    prompt_->setFont(big);
    layout->addWidget(prompt_);
    layout->addWidget(new QLabel(QStringLiteral("输入音量："), this));
    level_->setObjectName("inputLevel");
    level_->setRange(0, 100);
    level_->setTextVisible(false);
    layout->addWidget(level_);
    state_->setObjectName("trainingState");
    state_->setWordWrap(true);
    layout->addWidget(state_);
    progress_->setObjectName("adaptationProgress");
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->hide();
    layout->addWidget(progress_);
    auto* buttons = new QHBoxLayout;
    rerecord_->setObjectName("rerecordButton");
    // Without auto-default, Enter in the dialog does not press this button while the user is
    // reading.
    rerecord_->setAutoDefault(false);
    cancel_->setObjectName("cancelButton");
    cancel_->setAutoDefault(false);
    buttons->addWidget(rerecord_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(rerecord_, &QPushButton::clicked, this, &VoiceTrainingDialog::rerecord);
    connect(cancel_, &QPushButton::clicked, this, &VoiceTrainingDialog::reject);
    resize(460, 260);

    std::error_code error;
    // Files left by an interrupted session are cleared, so the folder starts with no recordings.
    fs::remove_all(newRecordings(), error);
    fs::create_directories(newRecordings(), error);
    showPrompt();
    startListening();
}

// The adapter reads the new recordings, so it must end before they are removed. After a successful
// training they have been renamed away and there is nothing left to remove.
VoiceTrainingDialog::~VoiceTrainingDialog() {
    stopListening();
    if (adapter_) {
        cancelAdaptation_ = true;
        adapter_->wait();
        delete adapter_;
    }
    std::error_code error;
    fs::remove_all(newRecordings(), error);
}

fs::path VoiceTrainingDialog::newRecordings() const {
    return plan_.folder / "recordings.new";
}

void VoiceTrainingDialog::showPrompt() {
    const size_t total = plan_.prompts.size();
    // current_ equals the total once all prompts are read; the cap then keeps "20 of 20" from
    // becoming "21 of 20".
    number_->setText(
        QStringLiteral("第 %1 句，共 %2 句").arg(std::min(current_ + 1, total)).arg(total));
    prompt_->setText(current_ < total ? QString::fromStdString(plan_.prompts[current_])
                                      : QString());
    rerecord_->setEnabled(current_ > 0 && current_ < total);
    if (current_ < total) state_->setText(kRead);
}

void VoiceTrainingDialog::startListening() {
    std::string problem;
    auto source = plan_.openSource ? plan_.openSource(problem) : nullptr;
    if (!source) {
        state_->setText(QString::fromStdString(problem.empty() ? "没有可用的麦克风。" : problem));
        // listener_ stays null here, which makes a later stopListening do nothing; the dialog
        // remains open with the message.
        return;
    }
    stopListening_ = std::make_shared<std::atomic<bool>>(false);
    // Ownership passes through the raw pointer to the thread's function, which wraps it again, so
    // the source is destroyed on the listener thread when the loop ends.
    AudioSource* raw = source.release();
    listener_ = QThread::create([this, raw, stop = stopListening_] {
        std::unique_ptr<AudioSource> audio(raw);
        UtteranceCutter cutter;
        std::vector<int16_t> buffer(512);
        int sinceLevel = 0;
        while (!*stop) {
            auto count = audio->read(buffer.data(), buffer.size());
            if (!count) break;
            for (auto& utterance : cutter.feed(buffer.data(), *count)) {
                QMetaObject::invokeMethod(
                    this,
                    [this, stop, u = std::move(utterance)]() mutable {
                        // Checked again on the GUI thread, because an utterance may have been
                        // queued before the stop. The shared flag outlives the listener, so this
                        // late call can still read it.
                        if (!*stop) take(std::move(u));
                    },
                    Qt::QueuedConnection);
            }
            // Updating the level on every third read keeps the GUI's event queue short.
            if (++sinceLevel >= 3) {
                sinceLevel = 0;
                const int level = static_cast<int>(cutter.level() * 100);
                QMetaObject::invokeMethod(
                    this,
                    [this, stop, level] {
                        if (!*stop) level_->setValue(level);
                    },
                    Qt::QueuedConnection);
            }
        }
    });
    listener_->start();
}

void VoiceTrainingDialog::stopListening() {
    if (!listener_) return;
    *stopListening_ = true;
    // The loop sees the flag only between reads, so this blocks until the read in progress
    // returns.
    listener_->wait();
    delete listener_;
    listener_ = nullptr;
}

// current_ advances only after the file is written, so after a failed write the next utterance is
// taken for the same prompt. Utterances that arrive after the last prompt are dropped.
void VoiceTrainingDialog::take(std::vector<int16_t> utterance) {
    if (current_ >= plan_.prompts.size()) return;
    if (!writeWavFile(recordingFile(newRecordings(), current_), utterance)) {
        state_->setText(QStringLiteral("录音不能保存到用户文件夹。"));
        return;
    }
    ++current_;
    showPrompt();
    if (current_ == plan_.prompts.size()) startAdaptation();
}

// Steps back to the prompt just read: with current_ at 3 it becomes 2, prompt3.wav is deleted and
// the next utterance records it again. Once the last prompt is taken there is no going back, as
// the adapter uses the files.
void VoiceTrainingDialog::rerecord() {
    if (current_ == 0 || current_ >= plan_.prompts.size()) return;
    --current_;
    std::error_code error;
    fs::remove(recordingFile(newRecordings(), current_), error);
    showPrompt();
}

void VoiceTrainingDialog::startAdaptation() {
    // The prompts are read; what the microphone hears now is no recording.
    QMetaObject::invokeMethod(
        this, [this] { stopListening(); }, Qt::QueuedConnection);
    rerecord_->setEnabled(false);
    level_->setValue(0);
    state_->setText(QStringLiteral("正在根据您的录音训练语音模型，请稍候……"));
    progress_->setValue(0);
    progress_->show();
    std::vector<Recording> recordings;
    for (size_t i = 0; i < plan_.prompts.size(); ++i)
        recordings.push_back({recordingFile(newRecordings(), i), plan_.prompts[i]});
    // The thread gets its own copy of the list. The progress callback runs on this thread, hence
    // the queued call to the progress bar.
    adapter_ = QThread::create([this, recordings] {
        const AdaptationResult result = adaptVoice(
            plan_.setup, recordings, plan_.folder, cancelAdaptation_, [this](int percent) {
                QMetaObject::invokeMethod(
                    this, [this, percent] { progress_->setValue(percent); }, Qt::QueuedConnection);
            });
        QMetaObject::invokeMethod(
            this,
            [this, result] { finishAdaptation(result.done, result.cancelled, result.message); },
            Qt::QueuedConnection);
    });
    adapter_->start();
}

// Queued by the adapter as its last step, so the wait is short. Clearing adapter_ lets reject
// close the dialog directly from now on.
void VoiceTrainingDialog::finishAdaptation(bool done, bool cancelled, const std::string& message) {
    adapter_->wait();
    delete adapter_;
    adapter_ = nullptr;
    if (cancelled) {
        QDialog::reject();
        return;
    }
    if (done) {
        // The recordings that made the adaptation replace the earlier ones.
        std::error_code error;
        const fs::path kept = plan_.folder / "recordings";
        // The old folder has to go first, since a directory cannot be renamed onto one that still
        // holds files.
        fs::remove_all(kept, error);
        fs::rename(newRecordings(), kept, error);
        progress_->setValue(100);
        state_->setText(QStringLiteral("训练完成，以后的识别将使用训练结果。"));
        emit adapted();
    } else {
        state_->setText(QString::fromStdString(message) +
                        QStringLiteral("\n仍使用原来的训练结果。"));
    }
    cancel_->setText(QStringLiteral("关闭"));
}

// Reached from the cancel button and also from Escape or closing the window, so each of them waits
// for a running adaptation instead of closing at once.
void VoiceTrainingDialog::reject() {
    if (adapter_) {
        // Ends the running tool; the dialog closes when the adaptation has stopped.
        cancelAdaptation_ = true;
        state_->setText(QStringLiteral("正在取消……"));
        cancel_->setEnabled(false);
        return;
    }
    stopListening();
    QDialog::reject();
}

}  // namespace orvoca::speech

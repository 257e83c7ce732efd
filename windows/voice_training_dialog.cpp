// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/voice_training_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvoca {
namespace {

// Shows a voice training that runs in `training_`: the prompts one by one, then the progress of
// the adaptation. The dialog keeps no position of its own; showPrompt() reads it from `training_`
// at the start, after each taken prompt and after a re-recording. All other news arrives through
// the callbacks given to start(), ending in finish(). Closing goes through reject(), which during
// the adaptation has to wait for that last callback.
const QString kRead = QStringLiteral("请朗读上面的句子，读完稍停一下。");

}  // namespace

VoiceTrainingDialog::VoiceTrainingDialog(VoiceTraining& training, QWidget* parent)
    : QDialog(parent),
      training_(training),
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
    // Neither button may become the dialog's default, or Enter pressed while reading would discard
    // a sentence or end the training.
    rerecord_->setAutoDefault(false);
    cancel_->setObjectName("cancelButton");
    cancel_->setAutoDefault(false);
    buttons->addWidget(rerecord_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(rerecord_, &QPushButton::clicked, this, &VoiceTrainingDialog::rerecord);
    // Escape and the window's close button lead to the same reject(), so every way of closing the
    // dialog by hand cancels the training first.
    connect(cancel_, &QPushButton::clicked, this, &VoiceTrainingDialog::reject);
    resize(460, 260);

    showPrompt();
    // Comes last, because the callbacks use the widgets, which must be set up by then.
    training_.start({
        .level = [this](int percent) { level_->setValue(percent); },
        .promptTaken = [this] { showPrompt(); },
        .adaptationStarted = [this] { showAdaptation(); },
        .progress = [this](int percent) { progress_->setValue(percent); },
        .finished = [this](TrainingOutcome outcome,
                           const std::string& message) { finish(outcome, message); },
        .problem =
            [this](const std::string& message) {
                state_->setText(QString::fromStdString(message));
            },
    });
}

VoiceTrainingDialog::~VoiceTrainingDialog() {
    // The callbacks hold `this` and write to the labels and bars. Those are deleted after this
    // body, by the base class, so the training is stopped before they go.
    training_.stop();
}

void VoiceTrainingDialog::showPrompt() {
    const auto& prompts = training_.prompts();
    const size_t total = prompts.size();
    const size_t current = training_.current();
    // The position counts from 0 and equals the total once all prompts are read. Of 10 prompts,
    // position 0 shows as 1 and position 9 as 10; position 10 also shows as 10, with an empty
    // prompt.
    number_->setText(
        QStringLiteral("第 %1 句，共 %2 句").arg(std::min(current + 1, total)).arg(total));
    prompt_->setText(current < total ? QString::fromStdString(prompts[current]) : QString());
    // Re-recording needs an earlier sentence, so it is off at the first prompt, and off again when
    // all have been read.
    rerecord_->setEnabled(current > 0 && current < total);
    // Also replaces the text of an earlier problem once there is a prompt to read.
    if (current < total) state_->setText(kRead);
}

void VoiceTrainingDialog::rerecord() {
    training_.rerecord();
    showPrompt();
}

void VoiceTrainingDialog::showAdaptation() {
    rerecord_->setEnabled(false);
    // Clears the last volume reading, which would otherwise stay on the bar during the adaptation.
    level_->setValue(0);
    state_->setText(QStringLiteral("正在根据您的录音训练语音模型，请稍候……"));
    progress_->setValue(0);
    progress_->show();
}

void VoiceTrainingDialog::finish(TrainingOutcome outcome, const std::string& message) {
    if (outcome == TrainingOutcome::Cancelled) {
        // The base version on purpose: the training has already ended, and the dialog's own
        // reject() would cancel it once more.
        QDialog::reject();
        return;
    }
    if (outcome == TrainingOutcome::Adapted) {
        progress_->setValue(100);
        state_->setText(QStringLiteral("训练完成，以后的识别将使用训练结果。"));
        // Sent while the dialog is still open; it stays so that the user can read the result.
        emit adapted();
    } else {
        state_->setText(QString::fromStdString(message) +
                        QStringLiteral("\n仍使用原来的训练结果。"));
    }
    // Just the caption changes: the button still leads to reject().
    cancel_->setText(QStringLiteral("关闭"));
}

void VoiceTrainingDialog::reject() {
    if (training_.adapting()) {
        // The dialog closes when the adaptation has stopped.
        training_.cancel();
        // The dialog stays open until finish() reports Cancelled and closes it. The button is
        // disabled so that it cannot ask for the cancellation twice.
        state_->setText(QStringLiteral("正在取消……"));
        cancel_->setEnabled(false);
        return;
    }
    training_.cancel();
    QDialog::reject();
}

}  // namespace orvoca

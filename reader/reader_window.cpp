// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader/reader_window.h"
#include "platform/linux/qt/qt_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "platform/readable_text_file.h"
#include "platform/widget_names.h"
#include "reader/reader_message.h"
#include "reader/reader_settings.h"
#include "reader/text_file_refusal.h"
#include "reader/voice_display_name.h"

namespace ui = orvoca::widget_names::reader;

namespace orvoca {
namespace {

// Runs the modal dialog that speaks the text in its box or writes it to a sound file.
// openReaderWindow creates it, the constructor builds the controls and then fills them from the
// settings, and later changes by the user are stored as they happen. Volume and speed also reach
// the voice at once, while a new voice name takes effect through applyChoices, which start and
// writeWaveFile call before using the voice. Ending the dialog releases voice_.
const std::string kTitle = "语音朗读";
// The two captions are also state: togglePause compares the button's text with this one to decide
// whether to pause or resume.
const std::string kPauseCaption = "暂停";
const std::string kContinueCaption = "继续";

// Returns the widget with its own type, so a control can be created, named and stored or passed on
// in a single expression.
template <typename Widget>
Widget* named(Widget* widget, std::string_view name) {
    widget->setObjectName(q(name));
    return widget;
}

// The label is made without a parent. It gets one, and with it an owner, when the layout holding
// it is installed on the dialog.
QLabel* label(std::string_view name, std::string_view caption) {
    return named(new QLabel(q(caption)), name);
}

QPushButton* button(std::string_view name, std::string_view caption) {
    return named(new QPushButton(q(caption)), name);
}

// The range is set before any handler is connected, so adjusting the value to it triggers no write
// to the settings.
QSlider* slider(std::string_view name, int low, int high) {
    auto* s = named(new QSlider(Qt::Horizontal), name);
    s->setRange(low, high);
    return s;
}

}  // namespace

// The controls must exist before restoreChoices fills them, and their signals are already
// connected by then, which is why that method blocks them.
ReaderWindow::ReaderWindow(const ReaderServices& services, QWidget* parent)
    : QDialog(parent), services_(services), voice_(services.newVoice()) {
    setWindowTitle(q(kTitle));
    setModal(true);
    buildControls();
    restoreChoices();
    if (voice_) voice_->setSoundFailureHandler([this] { endForNoSound(); });
}

ReaderWindow::~ReaderWindow() = default;

void ReaderWindow::buildControls() {
    text_ = named(new QPlainTextEdit, "文本识别编辑框");
    menuBox_ = named(new QCheckBox, ui::kInFileMenu);
    voices_ = named(new QComboBox, ui::kVoices);
    volume_ = slider("音量调节滑块条", kMinimumVolume, kMaximumVolume);
    speed_ = slider("语速调节滑块条", kMinimumSpeed, kMaximumSpeed);
    auto* empty = button("清空", "清空文本内容");
    auto* open = button("打开文本文件", "打开文本文件");
    auto* start = button("开始", "开始");
    pause_ = button("暂停", kPauseCaption);
    // There is nothing to pause until start() has spoken; stop() disables the button again.
    pause_->setEnabled(false);
    auto* stop = button("停止", "停止");
    auto* wave = button("输出声音文件", "输出到声音文件");
    auto* close = button(ui::kClose, "关闭");

    auto* menuRow = new QHBoxLayout;
    menuRow->addWidget(menuBox_);
    menuRow->addWidget(
        label(ui::kFileMenuNote, "添加到右键菜单 (在文本文件上点击鼠标右键来直接朗读文本内容)"), 1);
    auto* choices = new QGridLayout;
    choices->addWidget(label(ui::kVoiceLabel, "人声"), 0, 0);
    choices->addWidget(voices_, 0, 1);
    choices->addWidget(empty, 0, 2);
    choices->addWidget(open, 0, 3);
    choices->addWidget(label(ui::kVolumeLabel, "音量"), 1, 0);
    // The slider spans columns 1 to 3, ending flush with the buttons in the row above.
    choices->addWidget(volume_, 1, 1, 1, 3);
    choices->addWidget(label(ui::kSpeedLabel, "语速"), 2, 0);
    choices->addWidget(speed_, 2, 1, 1, 3);
    choices->setColumnStretch(1, 1);
    auto* actions = new QHBoxLayout;
    for (QPushButton* b : {start, pause_, stop, wave, close}) actions->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addLayout(menuRow);
    layout->addLayout(choices);
    layout->addLayout(actions);
    resize(560, 420);

    connect(empty, &QPushButton::clicked, text_, &QPlainTextEdit::clear);
    connect(open, &QPushButton::clicked, this, &ReaderWindow::openTextFile);
    connect(start, &QPushButton::clicked, this, &ReaderWindow::start);
    connect(pause_, &QPushButton::clicked, this, &ReaderWindow::togglePause);
    connect(stop, &QPushButton::clicked, this, &ReaderWindow::stop);
    connect(wave, &QPushButton::clicked, this, &ReaderWindow::writeWaveFile);
    // accept() leads to done(), so this button releases the voice like the other ways of ending
    // the dialog.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(menuBox_, &QCheckBox::toggled, this, &ReaderWindow::changeTextFileMenu);
    // Only the setting changes here. Speech in progress keeps its voice until the next start.
    connect(voices_, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        services_.settings.setValue(Setting::ReaderVoice, name.toStdString());
    });
    connect(volume_, &QSlider::valueChanged, this, [this](int position) {
        if (voice_) voice_->setVolume(position);
        services_.settings.setInteger(Setting::ReaderVolume, position);
    });
    // The setting keeps the slider position and the voice gets the rate: position 13 is stored as
    // 13 and spoken at rate 3.
    connect(speed_, &QSlider::valueChanged, this, [this](int position) {
        if (voice_) voice_->setRate(rateOfSpeed(position));
        services_.settings.setInteger(Setting::ReaderSpeed, position);
    });
}

// With the signals blocked, the values set here don't reach the voice either; applyChoices passes
// them on when they are needed.
void ReaderWindow::restoreChoices() {
    // What the window shows when it opens is no change of the user's: nothing is written.
    const QSignalBlocker blockMenu(menuBox_), blockVoices(voices_), blockVolume(volume_),
        blockSpeed(speed_);
    menuBox_->setChecked(services_.textFileMenu.pointsAtThisProgram());
    for (const std::string& name : voiceMenu(voice_->voices())) voices_->addItem(q(name));
    const std::string wanted = platformVoiceName(services_.settings.value(Setting::ReaderVoice));
    // The first voice stands in when the stored one isn't in the list, for example after it was
    // uninstalled.
    int chosen = 0;
    for (int i = 0; i < voices_->count(); ++i) {
        // Both sides go through platformVoiceName, so the comparison is between platform names and
        // not between display texts.
        if (platformVoiceName(voices_->itemText(i).toStdString()) == wanted) {
            chosen = i;
            break;
        }
    }
    // An empty list has no index 0, so -1 leaves the box without a selection.
    voices_->setCurrentIndex(voices_->count() > 0 ? chosen : -1);
    volume_->setValue(services_.settings.integer(Setting::ReaderVolume));
    speed_->setValue(services_.settings.integer(Setting::ReaderSpeed));
}

// Takes the values from the controls, not from the settings, so the voice follows what the window
// shows. Callers check voice_ first.
void ReaderWindow::applyChoices() {
    voice_->selectVoice(platformVoiceName(voices_->currentText().toStdString()));
    voice_->setVolume(volume_->value());
    voice_->setRate(rateOfSpeed(speed_->value()));
}

// Empty text leaves a reading in progress alone. Otherwise that reading is stopped first, so the
// new text replaces it and starts with the current choices.
void ReaderWindow::start() {
    if (!voice_ || text_->toPlainText().isEmpty()) return;
    voice_->stop();
    applyChoices();
    voice_->speakText(text_->toPlainText().toStdString());
    pause_->setEnabled(true);
}

void ReaderWindow::togglePause() {
    if (!voice_) return;
    if (pause_->text() == q(kPauseCaption)) {
        pause_->setText(q(kContinueCaption));
        voice_->pause();
    } else {
        pause_->setText(q(kPauseCaption));
        voice_->resume();
    }
}

void ReaderWindow::stop() {
    if (voice_) voice_->stop();
    pause_->setEnabled(false);
}

// Stopping comes before the message, so the pause button is already disabled while the user reads
// it.
void ReaderWindow::endForNoSound() {
    stop();
    services_.dialogs.message(kNoSoundMessage, kTitle);
}

// A cancelled dialog or a refused file leaves the text in the box as it was; only a readable file
// replaces it.
void ReaderWindow::openTextFile() {
    const auto path = services_.dialogs.openFile("打开文本文件", "", "文本文件(*.TXT)|*.txt");
    if (!path) return;
    const ReadableText content = readReadableTextFile(*path);
    if (const auto refusal = textFileRefusal(*path, content.status)) {
        services_.dialogs.message(*refusal, kTitle);
        return;
    }
    text_->setPlainText(QString::fromStdString(content.text));
}

void ReaderWindow::writeWaveFile() {
    // The user's own files, not the program folder the process happens to run in.
    auto path = services_.dialogs.saveFile("输出到声音文件", QDir::homePath().toStdString(),
                                           "声音文件(*.wav)|*.wav");
    if (!path || !voice_) return;
    std::filesystem::path file = *path;
    // A name typed without an extension gets one, so talk becomes talk.wav, while talk.mp3 is kept
    // as typed.
    if (!file.has_extension()) file += ".wav";
    applyChoices();
    // The writing runs within this call, so the wait cursor covers it. It is restored before the
    // message, which would otherwise appear under a wait cursor, and each override needs its own
    // restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = voice_->speakToWaveFile(text_->toPlainText().toStdString(), file);
    QApplication::restoreOverrideCursor();
    services_.dialogs.message(written ? "声音文件生成完毕！！！！！" : "声音文件生成失败！！！！！",
                              "");
}

// Runs only for ticks made by the user, because restoreChoices sets the box with its signals
// blocked. Opening the window therefore never installs or removes the menu entry.
void ReaderWindow::changeTextFileMenu(bool ticked) {
    // A failure is not reported: the box keeps what the user gave it until the window reopens.
    if (ticked) {
        services_.textFileMenu.install();
    } else {
        services_.textFileMenu.remove();
    }
}

// Closing, accepting and rejecting the dialog all pass through here, which makes it the one place
// to release the voice. That happens before the base class ends exec().
void ReaderWindow::done(int result) {
    voice_.reset();
    QDialog::done(result);
}

// Returns only once the dialog has ended, so the window can live on the stack and the services
// need to outlast just this call.
void openReaderWindow(const ReaderServices& services, QWidget* parent) {
    ReaderWindow window(services, parent);
    window.exec();
}

}  // namespace orvoca

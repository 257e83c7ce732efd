// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader/compact_reader.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "reader/compact_reader_pictures.h"
#include "reader/reader_message.h"
#include "reader/reader_settings.h"
#include "reader/text_file_refusal.h"
#include "reader/voice_display_name.h"

namespace orvoca {
namespace {

// Shows a small shaped window that reads one file aloud, with an animated speaker and four
// buttons. runCompactReader builds the window, connects its closing to the end of the program and
// passes channel messages to it. The first file, a replay and a file from a later message all end
// in speakCurrentFile, which either starts the voice and the animation or stops both and shows a
// refusal. Closing releases voice_, so code that can run afterwards tests it first.
constexpr int kButtonTop = 56;
// With four frames, one full cycle of the speaker takes 1200 ms.
constexpr int kAnimationPeriodMs = 300;

}  // namespace

// The voice gets its name, volume, rate and failure handler before the first file is spoken, and
// speaking comes last because it also needs the labels and the timer built here.
CompactReader::CompactReader(const ReaderServices& services, const std::filesystem::path& file)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      voice_(services.newVoice()),
      dialogs_(services.dialogs),
      file_(file),
      background_(compactReaderBackground()) {
    setObjectName(QStringLiteral("CompactReader"));
    setFixedSize(kCompactReaderWidth, kCompactReaderHeight);
    // Pixels of exactly kTransparentColour fall outside the window's shape, so they are neither
    // shown nor clickable. A blend of magenta with another colour doesn't match and stays visible.
    setMask(
        QBitmap::fromImage(background_.createMaskFromColor(kTransparentColour, Qt::MaskInColor)));
    // Places the window against the right edge: on a screen 1920 wide, x is 1920 - 283 = 1637.
    // Without a screen the position is left to the window system.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().width() - kCompactReaderWidth, 0);

    animation_ = new QLabel(this);
    animation_->setObjectName(QStringLiteral("动画"));
    animation_->setGeometry(12, 16, 56, 56);
    animation_->setPixmap(speakingFrame(0));
    animationTimer_.setInterval(kAnimationPeriodMs);
    // The remainder wraps the counter, 0, 1, 2, 3, 0, and keeps it within the range speakingFrame
    // accepts.
    connect(&animationTimer_, &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % kAnimationFrames;
        animation_->setPixmap(speakingFrame(frame_));
    });

    fileName_ = new QLabel(this);
    fileName_->setObjectName(QStringLiteral("文件名"));
    fileName_->setGeometry(78, 36, 196, 16);

    struct Button {
        const char* name;
        const char* tip;
        int left;
        ButtonFace face;
        std::function<void()> action;
    };
    // Left edges lie 32 apart and a button is 25 wide, which leaves gaps of 7. The last one ends
    // at 244 + 25 = 269, inside the width of 283.
    const Button buttons[] = {
        {"重播", "从头朗读", 148, ButtonFace::Replay, [this] { replay(); }},
        {"暂停", "暂停", 180, ButtonFace::Pause,
         [this] {
             if (voice_) voice_->pause();
         }},
        {"继续", "继续", 212, ButtonFace::Resume,
         [this] {
             if (voice_) voice_->resume();
         }},
        {"关闭", "关闭", 244, ButtonFace::Close, [this] { close(); }},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString::fromUtf8(b.name));
        button->setToolTip(QString::fromUtf8(b.tip));
        button->setGeometry(b.left, kButtonTop, kButtonWidth, kButtonHeight);
        button->setFlat(true);
        button->setIcon(buttonFace(b.face));
        button->setIconSize(QSize(kButtonWidth, kButtonHeight));
        // A click on a button doesn't move the keyboard focus to it.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, b.action);
    }

    voice_->selectVoice(platformVoiceName(services.settings.value(Setting::ReaderVoice)));
    voice_->setVolume(services.settings.integer(Setting::ReaderVolume));
    voice_->setRate(rateOfSpeed(services.settings.integer(Setting::ReaderSpeed)));
    // The capture refers to the Dialogs object itself, not to the services structure, so the
    // handler doesn't depend on that structure staying alive.
    voice_->setSoundFailureHandler([this, &dialogs = services.dialogs] {
        animationTimer_.stop();
        dialogs.message(kNoSoundMessage, "语音朗读");
    });
    showFileInTitle();
    speakCurrentFile();
}

CompactReader::~CompactReader() = default;

// The title and the tooltip carry the name and path in full. The label shortens a long name in the
// middle, so its beginning and its extension stay readable.
void CompactReader::showFileInTitle() {
    const QString name = QString::fromStdString(file_.filename().string());
    setWindowTitle(QString::fromUtf8("语音朗读 - ") + name);
    fileName_->setText(
        fileName_->fontMetrics().elidedText(name, Qt::ElideMiddle, fileName_->width()));
    fileName_->setToolTip(QString::fromStdString(file_.string()));
}

// The old reading is stopped before the voice is resumed, so a paused reader doesn't let a piece
// of the previous file be heard.
void CompactReader::receiveMessage(const std::string& bytes) {
    const auto path = readerMessagePath(bytes);
    if (!path || !voice_) return;
    voice_->stop();
    file_ = *path;
    showFileInTitle();
    voice_->resume();  // a paused voice would hold the new file too
    speakCurrentFile();
}

// Resuming keeps a paused voice from holding the restarted reading. The file is read from disk
// again, so changes made to it since are taken in.
void CompactReader::replay() {
    if (!voice_) return;
    voice_->resume();
    voice_->stop();
    speakCurrentFile();
}

// The file is read here only for its status. Its text is dropped and the voice receives the path.
void CompactReader::speakCurrentFile() {
    if (const auto refusal = textFileRefusal(file_, readReadableTextFile(file_).status)) {
        // Silent and still: the speaker does not move for a file that is not read.
        voice_->stop();
        animationTimer_.stop();
        frame_ = 0;
        animation_->setPixmap(speakingFrame(frame_));
        dialogs_.message(*refusal, "语音朗读");
        return;
    }
    voice_->speakFile(file_);
    animationTimer_.start();
}

// The voice is released before closed() is emitted, so speech has no owner left by the time the
// program is told to end.
void CompactReader::closeEvent(QCloseEvent* event) {
    // The close button or the window manager's close: either way the reader ends.
    voice_.reset();
    animationTimer_.stop();
    event->accept();
    emit closed();
}

// The magenta pixels are drawn too, but the window's mask hides them.
void CompactReader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, background_);
}

void CompactReader::changeEvent(QEvent* event) {
    // Whatever took the focus, the reader stays above it.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) raise();
    QWidget::changeEvent(event);
}

int runCompactReader(const ReaderServices& services, ReaderChannelListener& channel,
                     const std::filesystem::path& file) {
    CompactReader reader(services, file);
    // Queued, the quit waits for the event loop. A direct call made before exec() had started
    // would have no effect.
    QObject::connect(&reader, &CompactReader::closed, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // Messages arrive on this thread, between the button clicks: never at the same moment.
    channel.listen([&reader](const std::string& bytes) { reader.receiveMessage(bytes); });
    reader.show();
    QApplication::exec();
    return 0;
}

}  // namespace orvoca

// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/power_countdown.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "core/voice_control.h"
#include "platform/speech_recognizer.h"

namespace orvoca {
namespace {

// Puts a modal countdown in front of a power action and passes the action on only when the time
// has run out. The public methods go through ranOut, which picks the texts, runs a CountdownWindow
// in its own event loop and turns the dialog's result into yes or no. The tick timer accepts the
// dialog at the end of the time; a key, a click, the button or the cancel function lent to the
// hook rejects it. cancelByPhrase builds a hook that ties that function to the speech recognizer
// while the countdown runs.
struct ActionTexts {
    const char* title;
    const char* countdown;  // %1: the seconds left
};

// Grabs the keyboard and the pointer while it is up, so that a key or a click anywhere on the
// screen reaches it and stops the countdown.
class CountdownWindow final : public QDialog {
public:
    CountdownWindow(const ActionTexts& texts, std::chrono::milliseconds length)
        : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint), texts_(texts), length_(length) {
        setObjectName(QStringLiteral("倒计时"));
        setWindowTitle(QString::fromUtf8(texts.title));
        countdown_ = new QLabel(this);
        countdown_->setObjectName(QStringLiteral("剩余时间"));
        auto* hint =
            new QLabel(QString::fromUtf8("按任意键、点击鼠标或说“") +
                           QString::fromUtf8(kCancelPhrase) + QString::fromUtf8("”，即可取消。"),
                       this);
        hint->setObjectName(QStringLiteral("取消方法"));
        auto* cancel = new QPushButton(QString::fromUtf8(kCancelPhrase), this);
        cancel->setObjectName(QStringLiteral("取消"));
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(countdown_);
        layout->addWidget(hint);
        layout->addWidget(cancel, 0, Qt::AlignRight);

        grabWhenExposed_.setInterval(20);
        connect(&grabWhenExposed_, &QTimer::timeout, this, [this] {
            // Until the window is exposed the timer keeps asking every 20 ms; after that it stops
            // and the grabs are tried once.
            if (windowHandle() == nullptr || !windowHandle()->isExposed()) return;
            grabWhenExposed_.stop();
            grabKeyboard();
            grabMouse();
        });
        connect(&tick_, &QTimer::timeout, this, [this] {
            if (elapsed_.elapsed() >= length_.count()) {
                accept();
            } else {
                showSecondsLeft();
            }
        });
        // A length below 100 ms becomes the interval itself, so a 40 ms countdown ends after about
        // 40 ms and not at 100.
        tick_.setInterval(std::min<int>(100, static_cast<int>(length_.count())));
        elapsed_.start();
        tick_.start();
        showSecondsLeft();
    }

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        raise();
        activateWindow();
        // The X server grants a grab only to a window on the screen, which comes a little after
        // the show.
        grabWhenExposed_.start();
    }
    // accept and reject both end here, so the grabs are given back however the countdown ends. The
    // grab timer stops before the release, or it could take them again.
    void done(int result) override {
        tick_.stop();
        grabWhenExposed_.stop();
        releaseKeyboard();
        releaseMouse();
        QDialog::done(result);
    }
    void keyPressEvent(QKeyEvent*) override { reject(); }
    void mousePressEvent(QMouseEvent*) override { reject(); }

private:
    void showSecondsLeft() {
        // Rounds up to whole seconds: 9001 ms left gives (9001 + 999) / 1000 = 10, and 9000 gives
        // 9. The lower limit of 1 keeps a zero off the screen when the time runs out between the
        // tick's check and this second reading.
        const auto left = (length_.count() - elapsed_.elapsed() + 999) / 1000;
        countdown_->setText(QString::fromUtf8(texts_.countdown).arg(std::max<qint64>(left, 1)));
    }

    ActionTexts texts_;
    std::chrono::milliseconds length_;
    QLabel* countdown_ = nullptr;
    QTimer tick_;
    QTimer grabWhenExposed_;
    QElapsedTimer elapsed_;
};

}  // namespace

void PowerCountdown::powerOff() {
    if (ranOut(Action::PowerOff)) power_.powerOff();
}

void PowerCountdown::reboot() {
    if (ranOut(Action::Reboot)) power_.reboot();
}

void PowerCountdown::logOff() {
    if (ranOut(Action::LogOff)) power_.logOff();
}

bool PowerCountdown::ranOut(Action action) {
    // Indexed by the value of Action, so the rows must stay in the order of that enum.
    static constexpr ActionTexts kTexts[] = {
        {"即将关机", "电脑将在 %1 秒后关机，未保存的内容将会丢失。"},
        {"即将重启", "电脑将在 %1 秒后重新启动，未保存的内容将会丢失。"},
        {"即将注销", "将在 %1 秒后注销当前用户，未保存的内容将会丢失。"},
    };
    CountdownWindow window(kTexts[static_cast<int>(action)], length_);
    // The lent function refers to the local window, so the hook must drop it when it is called
    // with an empty function below.
    if (hook_) hook_([&window] { window.reject(); });
    const bool ranOut = window.exec() == QDialog::Accepted;
    if (hook_) hook_({});
    return ranOut;
}

PowerCountdown::CancelPhraseHook cancelByPhrase(SpeechRecognizer& recognizer,
                                                VoiceControl& control) {
    return [&recognizer, &control](const std::function<void()>& cancel) {
        if (!cancel) {
            recognizer.setInterruptHandler(nullptr);
            control.listenAlsoFor({});
            return;
        }
        // Only the exact phrase cancels; for anything else the handler returns false and the
        // countdown goes on.
        recognizer.setInterruptHandler([cancel](const std::string& phrase) {
            if (phrase != kCancelPhrase) return false;
            cancel();
            return true;
        });
        control.listenAlsoFor({kCancelPhrase});
    };
}

}  // namespace orvoca

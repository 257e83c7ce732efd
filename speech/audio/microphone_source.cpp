// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/audio/microphone_source.h"

#include <algorithm>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>

#include "platform/wav/wav_file.h"

namespace orvoca::speech {
namespace {

QAudioFormat recognizerFormat() {
    QAudioFormat format;
    format.setSampleRate(kRecognizerSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// The device is opened on the reading thread, which then owns the Qt objects.
class MicrophoneSource final : public AudioSource {
public:
    explicit MicrophoneSource(QAudioDevice device) : device_(std::move(device)) {}
    ~MicrophoneSource() override {
        if (audio_) audio_->stop();
    }

    std::optional<size_t> read(int16_t* buffer, size_t capacity) override {
        if (!audio_ && !start()) return std::nullopt;
        const qint64 bytes = readNow(buffer, capacity);
        if (bytes > 0) quietSince_.start();
        if (audio_->error() != QAudio::NoError || audio_->state() == QAudio::StoppedState ||
            !stillPresent()) {
            problem_ = "麦克风已断开，语音识别已停止。请检查麦克风后重新开始。";
            return std::nullopt;
        }
        return bytes > 0 ? static_cast<size_t>(bytes / 2) : 0;
    }
    std::string problem() const override { return problem_; }

private:
    bool start() {
        audio_ = std::make_unique<QAudioSource>(device_, recognizerFormat());
        input_ = audio_->start();
        quietSince_.start();
        if (input_ == nullptr || audio_->error() != QAudio::NoError) {
            problem_ = "无法打开麦克风，语音识别已停止。";
            return false;
        }
        return true;
    }

    // What the stream holds, waiting a few milliseconds when it holds nothing. Qt tells of new
    // audio only every 50 ms or more (its period, or the device's latency), and every
    // millisecond a piece waits is added to the time a command takes; so the stream is asked
    // again soon rather than waiting for that notice.
    qint64 readNow(int16_t* buffer, size_t capacity) {
        const auto bytes = static_cast<qint64>(capacity * 2) & ~qint64{1};
        qint64 got = input_->read(reinterpret_cast<char*>(buffer), bytes);
        if (got != 0) return got;
        QEventLoop wait;
        QTimer::singleShot(kPollMilliseconds, &wait, &QEventLoop::quit);
        QObject::connect(input_, &QIODevice::readyRead, &wait, &QEventLoop::quit);
        wait.exec();
        return input_->read(reinterpret_cast<char*>(buffer), bytes);
    }

    // A device that is unplugged may leave the stream without an error, only without data: after
    // a second without data the device must still be among the inputs.
    bool stillPresent() {
        if (quietSince_.elapsed() < kQuietMillisecondsBeforeCheck) return true;
        quietSince_.start();
        const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
        return std::any_of(inputs.begin(), inputs.end(), [this](const QAudioDevice& input) {
            return input.id() == device_.id();
        });
    }

    static constexpr int kPollMilliseconds = 5;
    static constexpr qint64 kQuietMillisecondsBeforeCheck = 1000;
    QAudioDevice device_;
    QElapsedTimer quietSince_;
    std::unique_ptr<QAudioSource> audio_;
    QIODevice* input_ = nullptr;
    std::string problem_;
};

}  // namespace

std::string microphoneState(const Settings& settings, bool listening) {
    if (settings.value(Setting::AudioSource) != kMicrophoneSource)
        return "麦克风：未使用（声音来自语音设置中的文件）";
    const std::string name = settings.value(Setting::Microphone);
    QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (!name.empty()) {
        device = {};
        for (const QAudioDevice& input : QMediaDevices::audioInputs()) {
            if (input.description() == QString::fromStdString(name)) device = input;
        }
        if (device.isNull()) return "麦克风：未找到“" + name + "”";
    }
    if (device.isNull()) return "麦克风：未找到";
    return std::string(listening ? "麦克风：使用中（" : "麦克风：已连接（") +
           device.description().toStdString() + "）";
}

QStringList microphoneNames() {
    QStringList names;
    for (const QAudioDevice& device : QMediaDevices::audioInputs()) names << device.description();
    return names;
}

std::unique_ptr<AudioSource> openMicrophone(const std::string& name, std::string& problem) {
    QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (!name.empty()) {
        device = {};
        for (const QAudioDevice& input : QMediaDevices::audioInputs()) {
            if (input.description() == QString::fromStdString(name)) device = input;
        }
        if (device.isNull()) {
            problem = "没有找到麦克风“" + name + "”，语音识别没有开始。请在语音设置中选择麦克风。";
            return nullptr;
        }
    }
    if (device.isNull()) {
        problem =
            "没有找到麦克风，语音识别没有开始。请接上麦克风后再开始控制；"
            "接上以后，“附加功能”中的“语音训练”可以检查麦克风。";
        return nullptr;
    }
    if (!device.isFormatSupported(recognizerFormat())) {
        problem = "麦克风不支持 16 kHz 单声道录音，语音识别没有开始。";
        return nullptr;
    }
    return std::make_unique<MicrophoneSource>(device);
}

}  // namespace orvoca::speech

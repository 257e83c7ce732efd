// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/audio/qt_audio_input.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

namespace orvoca {

// Hands what the audio source writes to the sink.
class QtAudioInput::SinkDevice final : public QIODevice {
public:
    explicit SinkDevice(Sink sink) : sink_(std::move(sink)) {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        // The view borrows the audio source's buffer, so a sink that keeps the bytes past this
        // call must copy them.
        sink_(std::string_view(data, static_cast<std::size_t>(length)));
        // Reporting the full length tells the source that nothing is left over to write again.
        return length;
    }

private:
    Sink sink_;
};

namespace {

std::optional<AudioFormat::Sample> sampleOf(QAudioFormat::SampleFormat format) {
    switch (format) {
        case QAudioFormat::UInt8:
            return AudioFormat::Sample::UnsignedInt8;
        case QAudioFormat::Int16:
            return AudioFormat::Sample::Int16;
        case QAudioFormat::Int32:
            return AudioFormat::Sample::Int32;
        case QAudioFormat::Float:
            return AudioFormat::Sample::Float32;
        default:
            // No matching Sample; start() then gives up before it creates anything.
            return std::nullopt;
    }
}

// 16-bit samples at the device's own rate and channels when it takes them, else its own format.
QAudioFormat recordingFormat(const QAudioDevice& device) {
    QAudioFormat format = device.preferredFormat();
    // Only the sample type changes: a preferred 48000 Hz stereo Float is tried as 48000 Hz stereo
    // Int16.
    QAudioFormat int16 = format;
    int16.setSampleFormat(QAudioFormat::Int16);
    return device.isFormatSupported(int16) ? int16 : format;
}

}  // namespace

QtAudioInput::QtAudioInput() = default;

QtAudioInput::~QtAudioInput() {
    stop();
}

std::optional<AudioFormat> QtAudioInput::start(Sink sink) {
    // Ends a running capture first, so the old sink gets nothing more even if this start fails.
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) return std::nullopt;
    const QAudioFormat format = recordingFormat(device);
    const auto sample = sampleOf(format.sampleFormat());
    if (!sample || format.sampleRate() <= 0 || format.channelCount() <= 0) return std::nullopt;

    device_ = std::make_unique<SinkDevice>(std::move(sink));
    // The source writes into this device, so it has to be open before the source starts.
    device_->open(QIODevice::WriteOnly);
    source_ = std::make_unique<QAudioSource>(device, format);
    source_->start(device_.get());
    // A failed start shows only in error(); stop() then drops both objects, leaving the state as
    // before a start.
    if (source_->error() != QAudio::NoError) {
        stop();
        return std::nullopt;
    }
    return AudioFormat{format.sampleRate(), format.channelCount(), *sample};
}

void QtAudioInput::stop() {
    // The source holds a plain pointer to the device, so it is stopped and destroyed first. With
    // nothing started this does nothing, so repeated calls are harmless.
    if (source_) source_->stop();
    source_.reset();
    device_.reset();
}

}  // namespace orvoca

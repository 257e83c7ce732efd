// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/wav/wav_file.h"
#include "speech/audio/audio_source.h"
#include "speech/audio/file_audio_sources.h"

namespace orvoca::speech {
namespace {

// Silence after the audio, so that the last utterance ends as it would in a quiet room.
constexpr size_t kTrailingSilence = kRecognizerSampleRate;

// Serves a whole WAV file from memory and never waits, so the caller sets the pace.
class WavFileSource final : public AudioSource {
public:
    explicit WavFileSource(std::vector<int16_t> samples) : samples_(std::move(samples)) {
        samples_.insert(samples_.end(), kTrailingSilence, 0);
    }
    std::optional<size_t> read(int16_t* buffer, size_t capacity) override {
        // Checked first, so that the subtraction below cannot wrap. With 40000 samples, silence
        // included, reads of 1600 give 25 full pieces and then nothing.
        if (position_ >= samples_.size()) return std::nullopt;
        const size_t count = std::min(capacity, samples_.size() - position_);
        std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(position_), count, buffer);
        position_ += count;
        return count;
    }

private:
    std::vector<int16_t> samples_;
    size_t position_ = 0;
};

// Raw samples from a file or a named pipe, waited for with a timeout so that a stop is quick.
class StreamSource final : public AudioSource {
public:
    // Takes over the descriptor: the destructor closes it, so the caller must not.
    explicit StreamSource(int fd) : fd_(fd) {}
    ~StreamSource() override { ::close(fd_); }
    std::optional<size_t> read(int16_t* buffer, size_t capacity) override {
        if (trailing_ > 0) return silence(buffer, capacity);
        pollfd wait{fd_, POLLIN, 0};
        if (::poll(&wait, 1, 50) <= 0) return size_t{0};
        auto* bytes = reinterpret_cast<char*>(buffer);
        // Joins a sample split between two reads: the byte left over goes first and the new ones
        // follow. With nothing pending the offset is 0 and the read overwrites this byte.
        bytes[0] = pending_;
        const size_t offset = hasPending_ ? 1 : 0;
        const ssize_t got = ::read(fd_, bytes + offset, capacity * 2 - offset);
        if (got <= 0) {
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) return size_t{0};
            trailing_ = kTrailingSilence;  // the writer is done: end its last utterance
            return silence(buffer, capacity);
        }
        const size_t total = offset + static_cast<size_t>(got);
        // Five bytes give two samples and keep the fifth for the next call. A single byte gives 0,
        // which means nothing yet, not the end.
        hasPending_ = total % 2 == 1;
        if (hasPending_) pending_ = bytes[total - 1];
        return total / 2;
    }

private:
    std::optional<size_t> silence(int16_t* buffer, size_t capacity) {
        if (trailing_ == 0 || ended_) {
            ended_ = true;
            return std::nullopt;
        }
        const size_t count = std::min(capacity, trailing_);
        std::fill_n(buffer, count, int16_t{0});
        trailing_ -= count;
        // With trailing_ back at 0, the next read asks the descriptor again. When that reports the
        // end once more, this flag makes the answer nothing instead of another round of silence.
        if (trailing_ == 0) ended_ = true;
        return count;
    }

    int fd_;
    char pending_ = 0;
    bool hasPending_ = false;
    size_t trailing_ = 0;
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<AudioSource> openWavFileSource(const std::string& path, std::string& problem) {
    auto samples = readWavFile(path);
    if (!samples) {
        problem = "无法读取声音文件“" + path + "”，语音识别没有开始。";
        return nullptr;
    }
    return std::make_unique<WavFileSource>(std::move(*samples));
}

std::unique_ptr<AudioSource> openStreamSource(const std::string& path, std::string& problem) {
    // O_NONBLOCK lets a named pipe open before it has a writer; a blocking open would hold up the
    // calling thread until one came.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = "无法打开声音输入“" + path + "”，语音识别没有开始。";
        return nullptr;
    }
    return std::make_unique<StreamSource>(fd);
}

}  // namespace orvoca::speech

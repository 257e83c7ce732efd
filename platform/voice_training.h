// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 语音训练 as its window sees it: the back end listens, records each prompt when the user stops
// speaking, then adapts the model in the background. The window shows what it reports; every
// report comes on the user-interface thread. Cancelling or a failure leaves the earlier
// adaptation and recordings as they were.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace orvoca {

enum class TrainingOutcome { Adapted, Cancelled, Failed };

class VoiceTraining {
public:
    struct Handlers {
        std::function<void(int percent)> level;   // the input level while listening
        std::function<void()> promptTaken;        // current() has moved on
        std::function<void()> adaptationStarted;  // every prompt is read
        std::function<void(int percent)> progress;
        // Failed comes with a complete sentence saying why.
        std::function<void(TrainingOutcome outcome, const std::string& message)> finished;
        // Listening or recording failed: a complete sentence for the user.
        std::function<void(const std::string& message)> problem;
    };

    virtual ~VoiceTraining() = default;

    virtual const std::vector<std::string>& prompts() const = 0;
    // The prompt to read now; prompts().size() once every prompt is read.
    virtual std::size_t current() const = 0;
    // Starts listening for the first prompt; recordings of an unfinished training are dropped.
    virtual void start(Handlers handlers) = 0;
    // The last prompt read is to be read again.
    virtual void rerecord() = 0;
    virtual bool adapting() const = 0;
    // Stops listening, or ends a running adaptation (finished then reports Cancelled).
    virtual void cancel() = 0;
    // Ends everything at once; nothing is reported afterwards.
    virtual void stop() = 0;
};

}  // namespace orvoca

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What was heard: the last phrases the recognizer reported or refused, newest first, with what
// became of each. Kept in memory only, so that a user can see why something ran or did not.

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace orvoca {

struct HeardRecord {
    std::chrono::system_clock::time_point time;
    std::string text;
    std::optional<double> score;  // the recognizer's, where it gives one
    std::string scheme;           // the scheme whose entry ran; empty when none did
    std::string outcome;          // what ran or why nothing did
    std::string rejectedBy;       // the rule that refused the utterance; empty when it was heard
};

class RecognitionHistory {
public:
    static constexpr std::size_t kCapacity = 200;

    // Newest first; the oldest goes once there are more than kCapacity.
    void add(HeardRecord record);
    const std::deque<HeardRecord>& records() const { return records_; }
    // Called after every change, e.g. by a window that shows the records.
    void setChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    std::deque<HeardRecord> records_;
    std::function<void()> changed_;
};

// The columns as shown: the local time as HH:MM:SS, the score with two decimals ("—" without
// one), and the outcome or, for a refused utterance, "未采用：" and the rule.
std::string heardTimeText(std::chrono::system_clock::time_point time);
std::string heardScoreText(const std::optional<double>& score);
std::string heardOutcomeText(const HeardRecord& record);

// One line per record, newest first, the columns separated by tabs (time, text, score, scheme,
// outcome); a heading line first.
std::string historyText(const RecognitionHistory& history);

}  // namespace orvoca

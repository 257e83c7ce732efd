// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recognition_history.h"

#include <cstdio>
#include <ctime>

namespace orvoca {

void RecognitionHistory::add(HeardRecord record) {
    records_.push_front(std::move(record));
    if (records_.size() > kCapacity) records_.pop_back();
    if (changed_) changed_();
}

std::string heardTimeText(std::chrono::system_clock::time_point time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    // The user-interface thread is the only one that asks.
    const std::tm* local = std::localtime(&t);
    char text[16] = "";
    if (local != nullptr) std::strftime(text, sizeof text, "%H:%M:%S", local);
    return text;
}

std::string heardScoreText(const std::optional<double>& score) {
    if (!score) return "—";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", *score);
    return text;
}

std::string heardOutcomeText(const HeardRecord& r) {
    return r.rejectedBy.empty() ? r.outcome : "未采用：" + r.rejectedBy;
}

std::string historyText(const RecognitionHistory& history) {
    std::string text = "时间\t听到的话\t得分\t方案\t执行\n";
    for (const HeardRecord& r : history.records()) {
        text += heardTimeText(r.time) + '\t' + r.text + '\t' + heardScoreText(r.score) + '\t' +
                r.scheme + '\t' + heardOutcomeText(r) + '\n';
    }
    return text;
}

}  // namespace orvoca

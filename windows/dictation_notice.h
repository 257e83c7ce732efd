// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the user is told where text mode is chosen: Chinese dictation through the offline
// Mandarin models gets most characters wrong on real speech (bench/speech/dictation_bench).

namespace orvoca {

inline constexpr const char* kChineseDictationNotice =
    "中文语音打字目前还不能实用：离线中文模型在真实的普通话录音上约七成汉字识别错误。"
    "说中文时请以命令模式为主。";

}  // namespace orvoca

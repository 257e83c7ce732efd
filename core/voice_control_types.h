// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Operating mode, control state and the fixed control phrases.

#include <array>
#include <string_view>

#include "platform/recognition_language.h"

namespace orvoca {

enum class OperatingMode { CommandMode, TextMode, MixedMode };

// The stored "moshi" codes: "1" command, "2" text, "3" mixed.
std::string_view operatingModeCode(OperatingMode mode);
// "1" command, "2" text, every other value mixed.
OperatingMode operatingModeFromCode(std::string_view code);
// "0" Chinese, every other value English.
RecognitionLanguage recognitionLanguageFromCode(std::string_view code);

struct VoiceControlState {
    bool started = false;  // recognition runs and its results are handled
    bool paused = false;   // phrases other than the control phrases are dropped
};

// In the order they are tested against a recognised phrase.
inline constexpr std::array<std::string_view, 7> controlPhrases{
    "暂停控制", "继续控制", "停止控制", "语音训练", "语音控制", "语音打字", "混合模式"};

// In the order they are appended to a scheme's phrase list.
inline constexpr std::array<std::string_view, 7> phraseListControlPhrases{
    "语音控制", "语音打字", "混合模式", "暂停控制", "继续控制", "停止控制", "语音训练"};

}  // namespace orvoca

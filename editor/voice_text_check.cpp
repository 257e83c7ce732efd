// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/voice_text_check.h"

#include <QChar>
#include <QList>
#include <QString>

#include "platform/text.h"
#include "schemes/scheme_store.h"

namespace orvoca {
namespace {

// Judges a voice text character by character first and as a whole after, then words the refusal.
// checkVoiceText returns the first problem it meets and voiceTextMessage turns that result into
// text. Both read the language code through the same test as voiceTextWidthHint, so check, message
// and hint agree on the language.
bool isChineseCode(std::string_view languageCode) {
    return languageCode == "0";
}

// An ASCII character or its full-width form (the ideographic space included): what the
// half-width form of a text turns into single bytes.
bool isAsciiOrFullWidthAscii(char32_t c) {
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xFF01 && c <= 0xFF5E) || c == 0x3000;
}

// Full-width punctuation also takes two bytes in code page 936, so this admits more than Chinese
// characters.
bool isDoubleByte(char32_t c) {
    return codePage936Width(QString::fromUcs4(&c, 1).toStdString()) == 2;
}

}  // namespace

VoiceTextProblem checkVoiceText(std::string_view voiceText, std::string_view languageCode) {
    if (voiceText.empty()) return VoiceTextProblem::Empty;
    // UCS-4 gives one element per code point, so a character that QString holds as a surrogate
    // pair is judged once.
    const auto characters =
        QString::fromUtf8(voiceText.data(), static_cast<qsizetype>(voiceText.size())).toUcs4();
    bool sayable = false;
    for (char32_t c : characters) {
        const bool fits =
            isChineseCode(languageCode) ? isDoubleByte(c) : isAsciiOrFullWidthAscii(c);
        if (!fits) return VoiceTextProblem::WrongLanguage;
        // One letter or digit anywhere is enough; "!?" fits an English scheme but leaves this
        // false.
        sayable = sayable || QChar::isLetterOrNumber(c);
    }
    // Tested before sayable, so a long row of punctuation is reported as TooWide.
    if (codePage936Width(voiceText) > kVoiceTextWidth) return VoiceTextProblem::TooWide;
    if (!sayable) return VoiceTextProblem::Unsayable;
    return VoiceTextProblem::None;
}

std::string voiceTextMessage(VoiceTextProblem problem, std::string_view languageCode) {
    switch (problem) {
        case VoiceTextProblem::Empty:
            return "请输入正确的语音文字。";
        case VoiceTextProblem::WrongLanguage:
            return isChineseCode(languageCode) ? "当前识别类型为 中文 ，请将语音文字输入为纯汉字。"
                                               : "当前识别类型为 英文 ，请将语音文字输入为纯英文。";
        case VoiceTextProblem::TooWide:
            return "语音文字太长：最多输入6个汉字或12个英文字符。";
        case VoiceTextProblem::Unsayable:
            return "语音文字里没有能读出来的字，请至少输入一个汉字、字母或数字。";
        case VoiceTextProblem::None:
            break;
    }
    return {};
}

std::string voiceTextWidthHint(std::string_view languageCode) {
    return isChineseCode(languageCode) ? "为了保证系统的识别速度与准确率,此项最多输入6个汉字."
                                       : "为了保证系统的识别速度与准确率,此项最多输入12个英文字符.";
}

}  // namespace orvoca

// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader/voice_display_name.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <utility>

#include "platform/text_to_speech.h"
#include "reader/reader_settings.h"

namespace orvoca {
namespace {

// espeak-ng's names of the voices a Chinese user is most likely to want, and what they are called
// in Chinese.
constexpr std::pair<std::string_view, std::string_view> kChineseNames[] = {
    {"Chinese (Mandarin, latin as English)", "普通话（字母按英语读）"},
    {"Chinese (Cantonese)", "粤语"},
    {"Chinese (Cantonese, latin as Jyutping)", "粤语（字母按粤拼读）"},
    {"Hakka Chinese", "客家话"},
    {"English (America)", "英语（美国）"},
    {"English (America, New York City)", "英语（美国纽约）"},
    {"English (Great Britain)", "英语（英国）"},
    {"English (Received Pronunciation)", "英语（英国标准音）"},
    {"English (Scotland)", "英语（苏格兰）"},
    {"English (Lancaster)", "英语（英国兰开斯特）"},
    {"English (West Midlands)", "英语（英国西米德兰兹）"},
    {"English (Caribbean)", "英语（加勒比）"},
    {"Japanese", "日语"},
    {"Korean", "韩语"},
    {"French (France)", "法语（法国）"},
    {"French (Belgium)", "法语（比利时）"},
    {"French (Switzerland)", "法语（瑞士）"},
    {"German", "德语"},
    {"Spanish (Spain)", "西班牙语（西班牙）"},
    {"Spanish (Latin America)", "西班牙语（拉丁美洲）"},
    {"Portuguese (Portugal)", "葡萄牙语（葡萄牙）"},
    {"Portuguese (Brazil)", "葡萄牙语（巴西）"},
    {"Russian", "俄语"},
    {"Italian", "意大利语"},
    {"Arabic", "阿拉伯语"},
    {"Vietnamese (Northern)", "越南语（北部）"},
    {"Vietnamese (Central)", "越南语（中部）"},
    {"Vietnamese (Southern)", "越南语（南部）"},
    {"Thai", "泰语"},
    {"Myanmar (Burmese)", "缅甸语"},
    {"Malay", "马来语"},
    {"Indonesian", "印度尼西亚语"},
    {"Hindi", "印地语"},
    {"Bengali", "孟加拉语"},
    {"Urdu", "乌尔都语"},
    {"Tamil", "泰米尔语"},
    {"Nepali", "尼泊尔语"},
    {"Persian", "波斯语"},
    {"Turkish", "土耳其语"},
    {"Kazakh", "哈萨克语"},
    {"Uyghur", "维吾尔语"},
    {"Hebrew", "希伯来语"},
    {"Greek", "希腊语"},
    {"Dutch", "荷兰语"},
    {"Polish", "波兰语"},
    {"Czech", "捷克语"},
    {"Hungarian", "匈牙利语"},
    {"Romanian", "罗马尼亚语"},
    {"Ukrainian", "乌克兰语"},
    {"Swedish", "瑞典语"},
    {"Danish", "丹麦语"},
    {"Norwegian Bokmål", "挪威语"},
    {"Finnish", "芬兰语"},
    {"Esperanto", "世界语"},
    {"Latin", "拉丁语"},
    {"Swahili", "斯瓦希里语"},
};

}  // namespace

// The Mandarin voice is tested before the table because its display name is a constant of its own.
// A name found in neither place comes back unchanged, so each voice has something to show.
std::string voiceDisplayName(const std::string& platformName) {
    if (platformName == kMandarinVoiceName) return std::string(kMandarinDisplayName);
    for (const auto& [platform, chinese] : kChineseNames) {
        if (platform == platformName) return std::string(chinese);
    }
    return platformName;
}

// The reverse of voiceDisplayName() over the same table. The first match wins, so the Chinese
// names in the table must stay distinct: if two voices shared one, the later could not be found
// again from its display name.
std::string platformVoiceName(const std::string& displayName) {
    if (displayName == kMandarinDisplayName || displayName == kDefaultVoiceSetting)
        return std::string(kMandarinVoiceName);
    for (const auto& [platform, chinese] : kChineseNames) {
        if (chinese == displayName) return std::string(platform);
    }
    // Covers voices shown under their platform name as well as names that match nothing; the
    // caller gets no sign of which it was.
    return displayName;
}

// Sorting breaks the link with the order of `platformNames`, so a position in the result is no
// index into that list. platformVoiceName() leads back from an entry to its voice.
std::vector<std::string> voiceMenu(const std::vector<std::string>& platformNames) {
    std::vector<std::string> names;
    for (const auto& name : platformNames) names.push_back(voiceDisplayName(name));
    // The Chinese collation puts Chinese names first, then Latin ones without regard to case.
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    // Stable, so names the collator holds equal stay in the order the platform gave them.
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        // Decides only when exactly one of the two is the Mandarin voice. If both are, the
        // collator finds them equal and the result is false, as a sort's ordering requires of
        // equal elements.
        if ((a == kMandarinDisplayName) != (b == kMandarinDisplayName))
            return a == kMandarinDisplayName;
        // The names are UTF-8, which fromStdString() decodes into the form the collator compares.
        return collator.compare(QString::fromStdString(a), QString::fromStdString(b)) < 0;
    });
    return names;
}

}  // namespace orvoca

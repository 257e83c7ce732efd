// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Program settings: named text values, read with a default and written at once. Every setting
// has one entry in the table below: its stored name, its default, what kind of value it holds
// and whose it is; readers ask by key, numbers and yes/no through the typed getters.

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvoca {

// Yes and no as the settings store them.
inline constexpr std::string_view kYes = "真";
inline constexpr std::string_view kNo = "假";
// The start-up scheme setting when no scheme is loaded at start-up.
inline constexpr std::string_view kNoStartupScheme = "无";
// The audio source setting that listens to the microphone.
inline constexpr std::string_view kMicrophoneSource = "microphone";

// The Mandarin model files offered for download, "<file> <SHA-256> <address>" each, separated by
// ";": CMU Sphinx's Mandarin models from the PocketSphinx repository's history, as
// ../shared/models/zh holds them.
inline constexpr std::string_view kMandarinModelFiles =
    "COPYING d9e91476236b210080837744c99327cf97e6ef3ba65d0ddf36393e99e9e9abca "
    "https://raw.githubusercontent.com/cmusphinx/pocketsphinx/"
    "37a52f0e9aeda1038fcf85cfabc72c3d7becc60f/COPYING;"
    "gigatdt.5000.DMP c5fb86d764b322c5e530db548ae672976cf37bb627eae57d98361cd708da107a "
    "https://raw.githubusercontent.com/cmusphinx/pocketsphinx/"
    "37a52f0e9aeda1038fcf85cfabc72c3d7becc60f/model/lm/zh_CN/gigatdt.5000.DMP;"
    "mandarin_notone.dic 35db87512760602b5849dd5e8b34302e5fc56110159a6bca1dd901a4ecc390ef "
    "https://raw.githubusercontent.com/cmusphinx/pocketsphinx/"
    "37a52f0e9aeda1038fcf85cfabc72c3d7becc60f/model/lm/zh_CN/mandarin_notone.dic;"
    "mandarin_ptm3_notone_3s_8k.cd_ptm_5000/feat.params "
    "e7331b66c95f21d76febb99134527287ef8df62b541497c19452cfe69865868e "
    "https://raw.githubusercontent.com/cmusphinx/pocketsphinx/"
    "37a52f0e9aeda1038fcf85cfabc72c3d7becc60f/model/hmm/zh/mandarin_ptm3_notone_3s_8k.cd_ptm_5000/"
    "feat.params;"
    "mandarin_ptm3_notone_3s_8k.cd_ptm_5000/mdef "
    "5f9e7508ddfabb9a7ff53c68ac86ca981f241a5ad1fba277b437583068d4ba51 "
    "https://raw.githubusercontent.com/cmusphinx/pocketsphinx/"
    "37a52f0e9aeda1038fcf85cfabc72c3d7becc60f/model/hmm/zh/mandarin_ptm3_notone_3s_8k.cd_ptm_5000/"
    "mdef;"
    "mandarin_ptm3_notone_3s_8k.cd_ptm_5000/means "
    "3958c96fa24e2c23d4d65301b97a3669797df95815f1303a2137b36619f7fafd "
    "https://raw.githubusercontent.com/cmusphinx/pocketsphinx/"
    "37a52f0e9aeda1038fcf85cfabc72c3d7becc60f/model/hmm/zh/mandarin_ptm3_notone_3s_8k.cd_ptm_5000/"
    "means;"
    "mandarin_ptm3_notone_3s_8k.cd_ptm_5000/noisedict "
    "5fa071647f771803feccbe31dc7fb6d8f2e468f97186792db26dad429e59732f "
    "https://raw.githubusercontent.com/cmusphinx/pocketsphinx/"
    "37a52f0e9aeda1038fcf85cfabc72c3d7becc60f/model/hmm/zh/mandarin_ptm3_notone_3s_8k.cd_ptm_5000/"
    "noisedict;"
    "mandarin_ptm3_notone_3s_8k.cd_ptm_5000/sendump "
    "1d579017fcf80f94079070ff80ca68018b839ac0b92a8c7866a5493bd0ba8da6 "
    "https://raw.githubusercontent.com/cmusphinx/pocketsphinx/"
    "37a52f0e9aeda1038fcf85cfabc72c3d7becc60f/model/hmm/zh/mandarin_ptm3_notone_3s_8k.cd_ptm_5000/"
    "sendump;"
    "mandarin_ptm3_notone_3s_8k.cd_ptm_5000/transition_matrices "
    "0f149d64ce92a71a8b916bfe7370b0e3a1fd729dfeb3531953bd5cba8326becb "
    "https://raw.githubusercontent.com/cmusphinx/pocketsphinx/"
    "37a52f0e9aeda1038fcf85cfabc72c3d7becc60f/model/hmm/zh/mandarin_ptm3_notone_3s_8k.cd_ptm_5000/"
    "transition_matrices;"
    "mandarin_ptm3_notone_3s_8k.cd_ptm_5000/variances "
    "74f5a61c5b20d83138686d16f6b1cffbce895c4589b7f8832b80c3ee36b9fb6b "
    "https://raw.githubusercontent.com/cmusphinx/pocketsphinx/"
    "37a52f0e9aeda1038fcf85cfabc72c3d7becc60f/model/hmm/zh/mandarin_ptm3_notone_3s_8k.cd_ptm_5000/"
    "variances;"
    "tdt_sc_8k/feat.params 4a6d2b73e03ee01fba914c78375ed3730800a65222054b9dee037ae66c2feb04 "
    "https://raw.githubusercontent.com/cmusphinx/pocketsphinx/"
    "37a52f0e9aeda1038fcf85cfabc72c3d7becc60f/model/hmm/zh/tdt_sc_8k/feat.params;"
    "tdt_sc_8k/mdef ff5c3fca8c64a4951bee20782a9ee2f9660b3272dea14236debff88dd54aa050 "
    "https://raw.githubusercontent.com/cmusphinx/pocketsphinx/"
    "37a52f0e9aeda1038fcf85cfabc72c3d7becc60f/model/hmm/zh/tdt_sc_8k/mdef;"
    "tdt_sc_8k/means 2a9b89adab74695318781000f84b5ef519c1c05c4f703dedd21ab289ffaf21b9 "
    "https://raw.githubusercontent.com/cmusphinx/pocketsphinx/"
    "37a52f0e9aeda1038fcf85cfabc72c3d7becc60f/model/hmm/zh/tdt_sc_8k/means;"
    "tdt_sc_8k/noisedict 5fa071647f771803feccbe31dc7fb6d8f2e468f97186792db26dad429e59732f "
    "https://raw.githubusercontent.com/cmusphinx/pocketsphinx/"
    "37a52f0e9aeda1038fcf85cfabc72c3d7becc60f/model/hmm/zh/tdt_sc_8k/noisedict;"
    "tdt_sc_8k/sendump d6d2ac84a7aa7c020114267d6fba9df710f6075fbe02ff7ec98e84765fd38779 "
    "https://raw.githubusercontent.com/cmusphinx/pocketsphinx/"
    "37a52f0e9aeda1038fcf85cfabc72c3d7becc60f/model/hmm/zh/tdt_sc_8k/sendump;"
    "tdt_sc_8k/transition_matrices "
    "0e697ddb2f1a4204615db1d73bdce5d81f30ce3b8fb55de23a2ced2d20fa2eb4 "
    "https://raw.githubusercontent.com/cmusphinx/pocketsphinx/"
    "37a52f0e9aeda1038fcf85cfabc72c3d7becc60f/model/hmm/zh/tdt_sc_8k/transition_matrices;"
    "tdt_sc_8k/variances 50a279dde94da2e742113aae9aed03526dddd66bf48a64bed7579e5092f7b53b "
    "https://raw.githubusercontent.com/cmusphinx/pocketsphinx/"
    "37a52f0e9aeda1038fcf85cfabc72c3d7becc60f/model/hmm/zh/tdt_sc_8k/variances";

enum class Setting {
    Language,                 // "0" Chinese, anything else English
    OperatingMode,            // "1" command, "2" text, anything else mixed
    StartupScheme,            // "无", or "中文:" / "英文:" + scheme name
    AutoStart,                // start control after the start-up scheme was loaded
    SetupWizard,              // run the setup wizard at every start
    ReaderVoice,              // the text reader's voice
    ReaderVolume,             // the text reader's volume
    ReaderSpeed,              // the text reader's speed
    Recognizer,               // "text": phrases as text lines; anything else the speech back end
    TextRecognizerLanguages,  // language codes the text recognizer offers, comma-separated
    AudioSource,              // "microphone", "file:<WAV file>" or "stream:<raw 16 kHz file>"
    Microphone,               // description of the input device; empty: the system's default
    EnglishModel,             // folder of the English speech model
    MandarinModel,            // folder of a Mandarin model; empty: Chinese through English
    Strictness,               // rejection strictness 0 (nearly anything) to 100 (clear only)
    ChineseRoute,             // Chinese phrases: "mapped" onto the English model, or "model"
    SpeechUser,               // the speech user whose settings and training recognition uses
    MandarinDownload,         // the Mandarin model files to download (kMandarinModelFiles)
    UpdateServer,             // scheme and host of the update service; empty: none
    OfficialSite,             // address of the official web site
    WindowsExtensionAsked,    // whether the user was asked to turn our GNOME Shell extension on
};

enum class SettingKind {
    Text,
    Integer,  // a whole number within [low, high]
    YesNo,    // kYes or kNo
};

enum class SettingScope {
    Program,     // one value for the program
    SpeechUser,  // each speech user's own, the program's value while the user has none
};

struct SettingEntry {
    Setting key;
    std::string_view name;
    std::string_view defaultValue;
    SettingKind kind = SettingKind::Text;
    int low = 0;  // an integer's range
    int high = 0;
    SettingScope scope = SettingScope::Program;
};

// In the order of the keys.
inline constexpr SettingEntry kSettingTable[] = {
    {Setting::Language, "leixing", "0"},
    {Setting::OperatingMode, "moshi", "1"},
    {Setting::StartupScheme, "load", kNoStartupScheme},
    {Setting::AutoStart, "start", kNo, SettingKind::YesNo},
    {Setting::SetupWizard, "xiangdao", kYes, SettingKind::YesNo},
    {Setting::ReaderVoice, "rs", "微软简体中文语音库"},
    {Setting::ReaderVolume, "yl", "100", SettingKind::Integer, 1, 100},
    {Setting::ReaderSpeed, "ys", "10", SettingKind::Integer, 0, 20},
    {Setting::Recognizer, "recognizer", ""},
    {Setting::TextRecognizerLanguages, "textRecognizerLanguages", "0,1"},
    {Setting::AudioSource, "speech/audioSource", kMicrophoneSource},
    {Setting::Microphone, "speech/microphone", "", SettingKind::Text, 0, 0,
     SettingScope::SpeechUser},
    {Setting::EnglishModel, "speech/englishModel", "/usr/share/pocketsphinx/model/en-us",
     SettingKind::Text, 0, 0, SettingScope::SpeechUser},
    {Setting::MandarinModel, "speech/mandarinModel", "", SettingKind::Text, 0, 0,
     SettingScope::SpeechUser},
    // Stored under its first name, so that existing settings files keep their value.
    {Setting::Strictness, "speech/threshold", "50", SettingKind::Integer, 0, 100,
     SettingScope::SpeechUser},
    {Setting::ChineseRoute, "speech/chineseRoute", "mapped"},
    {Setting::SpeechUser, "speech/user", "默认用户"},
    {Setting::MandarinDownload, "speech/mandarinDownload", kMandarinModelFiles},
    {Setting::UpdateServer, "updateServer", ""},
    {Setting::OfficialSite, "officialSite", "https://orvoca.example.org/"},
    {Setting::WindowsExtensionAsked, "gnomeExtensionAsked", kNo, SettingKind::YesNo},
};

// The whole text as a number; nothing when it holds anything else.
inline std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

constexpr bool settingTableFollowsTheKeys() {
    for (std::size_t i = 0; i < std::size(kSettingTable); ++i) {
        const SettingEntry& entry = kSettingTable[i];
        if (static_cast<std::size_t>(entry.key) != i) return false;
        if (entry.kind == SettingKind::YesNo && entry.defaultValue != kYes &&
            entry.defaultValue != kNo)
            return false;
    }
    return std::size(kSettingTable) == static_cast<std::size_t>(Setting::WindowsExtensionAsked) + 1;
}
static_assert(settingTableFollowsTheKeys(), "one table entry per setting, in key order");

constexpr const SettingEntry& settingEntry(Setting key) {
    return kSettingTable[static_cast<std::size_t>(key)];
}

class Settings {
public:
    virtual ~Settings() = default;

    // The text exactly as stored, or the table's default when the setting is missing.
    std::string value(Setting key) const {
        return stored(key).value_or(std::string(settingEntry(key).defaultValue));
    }
    // The text exactly as stored; nothing when the setting is missing.
    std::optional<std::string> stored(Setting key) const { return read(settingEntry(key)); }
    void setValue(Setting key, std::string_view value) { write(settingEntry(key), value); }
    void remove(Setting key) { erase(settingEntry(key)); }

    // An integer setting: a text that is no whole number reads as the default, a number out of
    // range is brought inside it.
    int integer(Setting key) const {
        const SettingEntry& entry = settingEntry(key);
        const int fallback = wholeNumber(entry.defaultValue).value_or(entry.low);
        return std::clamp(wholeNumber(value(key)).value_or(fallback), entry.low, entry.high);
    }
    void setInteger(Setting key, int number) { setValue(key, std::to_string(number)); }
    // A yes/no setting: yes only when it holds kYes.
    bool yes(Setting key) const { return value(key) == kYes; }
    void setYes(Setting key, bool yes) { setValue(key, yes ? kYes : kNo); }

protected:
    virtual std::optional<std::string> read(const SettingEntry& entry) const = 0;
    virtual void write(const SettingEntry& entry, std::string_view value) = 0;
    virtual void erase(const SettingEntry& entry) = 0;
};

}  // namespace orvoca

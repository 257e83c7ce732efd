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
    UpdateServer,             // scheme and host of the update service; empty: none
    OfficialSite,             // address of the official web site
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
    {Setting::UpdateServer, "updateServer", ""},
    {Setting::OfficialSite, "officialSite", "https://orvoca.example.org/"},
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
    return std::size(kSettingTable) == static_cast<std::size_t>(Setting::OfficialSite) + 1;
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

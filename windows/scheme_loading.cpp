// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/scheme_loading.h"

#include "platform/text.h"

namespace orvoca {
namespace {

constexpr std::string_view kChinesePrefix = "中文:";
constexpr std::string_view kEnglishPrefix = "英文:";
// The stored prefix is five bytes in code page 936: two Chinese characters and a colon.
constexpr std::size_t kPrefixBytes = 5;

void showMessage(const SchemeLoaderServices& services, const std::string& text) {
    services.dialogs.message(text, "", MessageButtons::Ok, MessageIcon::None);
}

std::string damagedSchemeMessage(const std::string& name) {
    return "方案“" + name + "”不存在或该方案可能损坏。";
}

// Everything after the five prefix bytes, also for a value that holds neither prefix.
std::string startupSchemeName(std::string_view value) {
    for (auto prefix : {kChinesePrefix, kEnglishPrefix}) {
        if (value.starts_with(prefix)) return std::string(value.substr(prefix.size()));
    }
    auto bytes = toCodePage936(value);
    if (!bytes || bytes->size() <= kPrefixBytes) return {};
    return fromCodePage936(bytes->substr(kPrefixBytes)).value_or(std::string{});
}

bool openInCurrentLanguage(const SchemeLoaderServices& services, const std::string& name) {
    auto file =
        services.store.paths().schemeFile(languageCode(services.voiceControl.language()), name);
    if (!services.store.openScheme(file)) return false;
    services.voiceControl.setCurrentSchemeName(name);
    return true;
}

void closeCurrentScheme(const SchemeLoaderServices& services) {
    services.store.closeScheme();
    services.voiceControl.setCurrentSchemeName("");
}

}  // namespace

std::string_view languagePrefix(RecognitionLanguage language) {
    return language == RecognitionLanguage::Chinese ? kChinesePrefix : kEnglishPrefix;
}

bool loadScheme(const SchemeLoaderServices& services, const std::string& name) {
    closeCurrentScheme(services);
    if (name.empty()) {
        showMessage(services, "未指定当前方案，无法加载方案！");
        return false;
    }
    if (!openInCurrentLanguage(services, name)) {
        // A running control goes on without a scheme; lookups then find nothing.
        showMessage(services, damagedSchemeMessage(name));
        return false;
    }
    if (services.voiceControl.state().started) {
        services.voiceControl.stopControl();
        services.voiceControl.startControl();
    }
    return true;
}

bool loadStartupScheme(const SchemeLoaderServices& services, const std::string& loadValue) {
    closeCurrentScheme(services);
    const RecognitionLanguage remembered = services.voiceControl.language();
    services.voiceControl.selectLanguage(loadValue.starts_with(kChinesePrefix)
                                             ? RecognitionLanguage::Chinese
                                             : RecognitionLanguage::English);
    const std::string name = startupSchemeName(loadValue);
    if (name.empty()) {
        showMessage(services, "未指定当前方案，无法加载方案！");
        services.voiceControl.selectLanguage(remembered);
        return false;
    }
    if (!openInCurrentLanguage(services, name)) {
        showMessage(services, damagedSchemeMessage(name));
        services.voiceControl.selectLanguage(remembered);
        return false;
    }
    return true;
}

}  // namespace orvoca

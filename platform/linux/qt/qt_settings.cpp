// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/qt_settings.h"
#include "platform/linux/qt/qt_text.h"

#include <unistd.h>

#include <QFile>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/settings_file.h"

namespace orvoca {
namespace {

// The text after "=" on the line of this key in the INI file, as the user wrote it. A name
// "group/key" lives in the section [group], a plain one in [General].
std::optional<std::string> rawIniValue(const QString& fileName, std::string_view name) {
    const auto slash = name.rfind('/');
    const QByteArray section = slash == std::string_view::npos
                                   ? QByteArrayLiteral("General")
                                   : QByteArray(name.data(), static_cast<qsizetype>(slash));
    const std::string_view keyPart =
        slash == std::string_view::npos ? name : name.substr(slash + 1);
    const QByteArray key(keyPart.data(), static_cast<qsizetype>(keyPart.size()));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray current = QByteArrayLiteral("General");  // lines before any section belong there
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const auto equals = line.indexOf('=');
        if (current != section || equals < 0 || line.left(equals).trimmed() != key) continue;
        return line.mid(equals + 1).trimmed().toStdString();
    }
    return std::nullopt;
}

std::filesystem::path withSuffix(std::filesystem::path file, const std::string& suffix) {
    file += suffix;
    return file;
}

// Whether the file, read anew, holds exactly what the settings hold. Qt keeps what it last wrote
// to a file name in memory, so the file is read under a name that was never used before. nullopt
// where the file system has no hard links.
std::optional<bool> holdsAll(const std::filesystem::path& file, const QSettings& settings) {
    static std::atomic<unsigned> checks{0};
    const auto alias =
        withSuffix(file, ".check-" + std::to_string(getpid()) + "-" + std::to_string(++checks));
    std::error_code ec;
    std::filesystem::create_hard_link(file, alias, ec);
    if (ec) return std::nullopt;
    bool same = false;
    {
        const QSettings written(QString::fromStdString(alias.string()), QSettings::IniFormat);
        const QStringList keys = settings.allKeys();
        same = written.status() == QSettings::NoError && written.allKeys().size() == keys.size() &&
               std::all_of(keys.begin(), keys.end(), [&](const QString& key) {
                   return written.value(key) == settings.value(key);
               });
    }
    std::filesystem::remove(alias, ec);
    return same;
}

}  // namespace

// Qt commits a cut file when the disk fills up, as it does not check its writes: the old file
// stays linked beside it until the new one reads back whole, and takes its place otherwise.
void QtSettings::save() {
    const std::filesystem::path file = settings_->fileName().toStdString();
    const auto kept = withSuffix(file, ".kept-" + std::to_string(getpid()));
    std::error_code ec;
    const bool existed = std::filesystem::exists(file, ec);
    std::filesystem::remove(kept, ec);
    std::filesystem::create_hard_link(file, kept, ec);
    const bool keeping = !ec;
    settings_->sync();
    if (existed && !keeping) return;  // no hard links here: nothing to fall back on
    if (settings_->status() == QSettings::NoError && holdsAll(file, *settings_).value_or(true)) {
        std::filesystem::remove(kept, ec);
    } else if (keeping) {
        std::filesystem::rename(kept, file, ec);
    } else {
        std::filesystem::remove(file, ec);
    }
}

QtSettings::QtSettings()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QStringLiteral("Tavro软件系列"),
                                            QStringLiteral("Orvoca"))) {}

QtSettings::QtSettings(const std::filesystem::path& iniFile)
    : settings_(std::make_unique<QSettings>(QString::fromStdString(iniFile.string()),
                                            QSettings::IniFormat)) {}

QtSettings::~QtSettings() = default;

std::optional<std::string> QtSettings::read(const SettingEntry& entry) const {
    const std::string_view name = entry.name;
    settings_->sync();  // another process (the wizard, a second editor) may have written it
    const QVariant stored = settings_->value(q(name));
    if (!stored.isValid()) return std::nullopt;
    // QSettings splits an unquoted value at its commas into a list, which loses the text: a
    // hand-edited "0,1" or "中文:a, b" is read from the file as it stands.
    if (stored.typeId() == QMetaType::QStringList) {
        return rawIniValue(settings_->fileName(), name);
    }
    return stored.toString().toStdString();
}

void QtSettings::write(const SettingEntry& entry, std::string_view value) {
    settings_->setValue(q(entry.name), q(value));
    save();
}

void QtSettings::erase(const SettingEntry& entry) {
    settings_->remove(q(entry.name));
    save();
}

std::unique_ptr<Settings> openSettingsFile(const std::filesystem::path& file) {
    return std::make_unique<QtSettings>(file);
}

}  // namespace orvoca

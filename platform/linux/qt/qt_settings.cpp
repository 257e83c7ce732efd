// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/qt_settings.h"

#include "platform/settings_file.h"

#include <QFile>
#include <QSettings>
#include <QString>
#include <QVariant>

namespace orvoca {
namespace {

QString q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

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

}  // namespace

QtSettings::QtSettings()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QStringLiteral("Tavro软件系列"),
                                            QStringLiteral("Orvoca"))) {}

QtSettings::QtSettings(const std::filesystem::path& iniFile)
    : settings_(std::make_unique<QSettings>(QString::fromStdString(iniFile.string()),
                                            QSettings::IniFormat)) {}

QtSettings::~QtSettings() = default;

std::optional<std::string> QtSettings::read(std::string_view name) const {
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

void QtSettings::write(std::string_view name, std::string_view value) {
    settings_->setValue(q(name), q(value));
    settings_->sync();
}

void QtSettings::erase(std::string_view name) {
    settings_->remove(q(name));
    settings_->sync();
}

std::unique_ptr<Settings> openSettingsFile(const std::filesystem::path& file) {
    return std::make_unique<QtSettings>(file);
}

}  // namespace orvoca

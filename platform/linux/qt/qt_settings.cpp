// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/qt_settings.h"

#include <QSettings>
#include <QString>

namespace orvoca {
namespace {
QString q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
}  // namespace

QtSettings::QtSettings()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QStringLiteral("Tavro软件系列"),
                                            QStringLiteral("Orvoca"))) {}

QtSettings::~QtSettings() = default;

std::string QtSettings::value(std::string_view name, std::string_view defaultValue) const {
    settings_->sync();  // another process (the wizard, a second editor) may have written it
    return settings_->value(q(name), q(defaultValue)).toString().toStdString();
}

void QtSettings::setValue(std::string_view name, std::string_view value) {
    settings_->setValue(q(name), q(value));
    settings_->sync();
}

void QtSettings::remove(std::string_view name) {
    settings_->remove(q(name));
    settings_->sync();
}

}  // namespace orvoca

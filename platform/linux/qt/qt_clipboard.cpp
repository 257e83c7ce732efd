// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace orvoca {
namespace {

QClipboard* desktopClipboard() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
    return QGuiApplication::clipboard();
}

}  // namespace

std::string QtClipboard::text() const {
    QClipboard* clipboard = desktopClipboard();
    return clipboard != nullptr ? clipboard->text().toStdString() : std::string();
}

void QtClipboard::setText(std::string_view text) {
    if (QClipboard* clipboard = desktopClipboard()) {
        clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
}

}  // namespace orvoca

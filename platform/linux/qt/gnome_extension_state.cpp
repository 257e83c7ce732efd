// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/gnome_extension_state.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QString>
#include <QVariantMap>
#include <cstdlib>

#include "platform/linux/os/window_system_choice.h"

namespace orvoca {
namespace {

constexpr int kTimeoutMs = 2000;
// GNOME Shell's ExtensionState values.
constexpr double kEnabled = 1;
constexpr double kDisabled = 2;
constexpr double kInitialized = 6;

// The variable holds a colon-separated list, so "ubuntu:GNOME" matches; whole entries are
// compared, without regard to case.
bool onGnome() {
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    if (desktops == nullptr) return false;
    const QStringList names = QString::fromLocal8Bit(desktops).split(QLatin1Char(':'));
    return names.contains(QStringLiteral("GNOME"), Qt::CaseInsensitive);
}

}  // namespace

ExtensionState windowsExtensionState() {
    if (!onWaylandSession() || !onGnome()) return ExtensionState::NotHere;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
        QStringLiteral("org.gnome.Shell.Extensions"), QStringLiteral("GetExtensionInfo"));
    call << QString::fromUtf8(kWindowsExtension);
    // Blocks the calling thread until the answer or the timeout. A failed or late call comes back
    // as an error message, not a ReplyMessage, and so ends as NotHere.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return ExtensionState::NotHere;
    const QVariantMap info = qdbus_cast<QVariantMap>(reply.arguments().front());
    // The shell answered but has nothing to tell about this extension, unlike NotHere, where no
    // usable answer came.
    if (info.isEmpty()) return ExtensionState::Missing;
    // Small whole numbers are exact in a double, so comparing with == holds. A missing state reads
    // as 0 and falls through to NotHere.
    const double state = info.value(QStringLiteral("state")).toDouble();
    if (state == kEnabled) return ExtensionState::On;
    if (state == kDisabled || state == kInitialized) return ExtensionState::Off;
    return ExtensionState::NotHere;
}

}  // namespace orvoca

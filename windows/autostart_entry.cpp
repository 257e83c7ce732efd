// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/autostart_entry.h"

#include <QAction>
#include <QSignalBlocker>

namespace orvoca {

// Ties a checkable menu entry to the session's autostart: each toggle is written through, and
// after a reported failure the tick is read back from the real state.
void addAutostartEntry(QMenu& menu, SessionAutostart& autostart, Dialogs& dialogs) {
    menu.addSeparator();
    QAction* entry = menu.addAction(QStringLiteral("登录时自动启动"));
    entry->setObjectName(QStringLiteral("登录时自动启动"));
    entry->setCheckable(true);
    entry->setChecked(autostart.isEnabled());
    QObject::connect(entry, &QAction::toggled, entry, [entry, &autostart, &dialogs](bool on) {
        if (autostart.setEnabled(on)) return;
        dialogs.message(on ? "无法设置登录时自动启动。" : "无法取消登录时自动启动。", "");
        // Without the blocker, setChecked would emit toggled and run this handler again.
        const QSignalBlocker quiet(entry);
        entry->setChecked(autostart.isEnabled());
    });
}

}  // namespace orvoca

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Orvoca 数据备份与恢复": the window orvoca-backup shows when voicecontrol starts it.

#include <QDialog>

#include "platform/dialogs.h"
#include "tools/backup/backup_layout.h"

namespace orvoca::backup {

class BackupWindow final : public QDialog {
    Q_OBJECT
public:
    BackupWindow(Places places, Dialogs& dialogs, QWidget* parent = nullptr);

    // The two buttons, as a click triggers them.
    void backUp();
    void restore();

private:
    Places places_;
    Dialogs& dialogs_;
};

// "备份.tar.gz" for a chosen name without one of the archive endings.
std::filesystem::path withArchiveEnding(const std::filesystem::path& chosen);
// What a finished backup reports, in the window and on the command line.
std::string backupDoneMessage(std::size_t fileCount, const std::filesystem::path& archive);
// The question before a restore: what the backup holds, and that same-named files are replaced.
std::string restoreQuestion(const std::vector<std::string>& names);

}  // namespace orvoca::backup

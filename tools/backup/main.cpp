// SPDX-License-Identifier: GPL-3.0-or-later
// orvoca-backup: backs up and restores the user's data of an Orvoca program folder.
//   orvoca-backup                                  the window (as voicecontrol starts it)
//   orvoca-backup [--folder DIR] backup ARCHIVE    write a backup (.tar.gz, or .zip by name)
//   orvoca-backup [--folder DIR] list ARCHIVE      check a backup and list what it holds
//   orvoca-backup [--folder DIR] restore ARCHIVE   restore it, replacing same-named files

#include <QApplication>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/linux/os/session_bus.h"
#include "platform/linux/os/window_system_choice.h"
#include "platform/linux/os/xdg_user_dirs.h"
#include "platform/linux/qt/qt_translations.h"
#include "platform/program_folder.h"
#include "platform/user_data_folder.h"
#include "schemes/data_location.h"
#include "tools/backup/backup_archive.h"
#include "tools/backup/backup_window.h"
#include "tools/backup/restore_install.h"
#include "windows/program_icon.h"
#include "windows/qt_dialogs.h"

namespace {

using namespace orvoca;
using namespace orvoca::backup;

// What the start did about a restore that a crash or kill cut off; empty when there was none.
std::string recoveryText(Recovery recovery, const std::filesystem::path& journal) {
    switch (recovery) {
        case Recovery::NothingToDo:
            return {};
        case Recovery::Finished:
            return "上次被中断的恢复已经完成。";
        case Recovery::RolledBack:
            return "上次恢复被中断，已放回恢复前的文件。";
        case Recovery::Failed:
            break;
    }
    return "上次恢复被中断，无法处理它留下的记录：" + utf8FromPath(journal);
}

int usage() {
    std::cerr << "usage: orvoca-backup [--folder DIR] backup|list|restore ARCHIVE\n";
    return 2;
}

int commandLine(const Places& places, const std::string& command,
                const std::filesystem::path& archive) {
    if (command == "backup") {
        const auto files = filesToBackUp(places);
        if (const auto error = writeBackup(files, archive)) {
            std::cerr << *error << '\n';
            return 1;
        }
        std::cout << backupDoneMessage(files.size(), archive) << '\n';
        return 0;
    }
    if (command != "list" && command != "restore") return usage();
    const StagedRestore staged(archive, places);
    if (!staged.error().empty()) {
        std::cerr << staged.error() << '\n';
        return 1;
    }
    for (const auto& file : staged.files()) std::cout << file.name << '\n';
    if (command == "list") return 0;
    if (const auto error = staged.install()) {
        std::cerr << *error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // --folder names a folder that holds the data itself; without it, the data of this
    // installation, wherever it lives.
    std::optional<DataPaths> paths;
    if (arguments.size() >= 2 && arguments[0] == "--folder") {
        paths.emplace(pathFromUtf8(arguments[1]));
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if (!paths) paths = locateDataPaths(runningProgramFolder());
    const Places places{*paths, programSettingsFile(), speechUsersFolder()};
    const std::string recovered =
        recoveryText(recoverInterruptedRestore(restoreJournal(places)), restoreJournal(places));
    if (!arguments.empty()) {
        if (!recovered.empty()) std::cerr << recovered << '\n';
        if (arguments.size() != 2) return usage();
        return commandLine(places, arguments[0], pathFromUtf8(arguments[1]));
    }
    keepSessionBusFromAutolaunching();
    chooseWindowSystem();
    QApplication app(argc, argv);
    installChineseQtTranslations(app);
    useProgramIcon();
    QtDialogs dialogs;
    if (!recovered.empty())
        dialogs.message(recovered, "Orvoca 数据备份与恢复", MessageButtons::Ok,
                        MessageIcon::Information);
    BackupWindow window(places, dialogs);
    window.exec();
    return 0;
}

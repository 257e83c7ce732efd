// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/backup/backup_window.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "tools/backup/backup_archive.h"

namespace orvoca::backup {
namespace {

// Shows a dialog with buttons for backup, restore and close, and reports results through a Dialogs
// object, which is held by reference and must outlive the window. A backup asks for a file name,
// gathers the data files and writes them. A restore unpacks and checks the archive before it asks
// for consent, and starts replacing files only after a Yes.
constexpr const char* kTitle = "Orvoca 数据备份与恢复";
constexpr std::size_t kNamesShown = 20;

// Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then start a
// backup or restore nobody clicked. The parent owns the button; the layout only places it.
QPushButton* addButton(QWidget* parent, QLayout* layout, const char* objectName,
                       const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromUtf8(objectName));
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

// Compares from the end and lowers only the letters of text, so ending must be given in lower
// case. The size check comes first because std::equal would otherwise run past the start of a
// shorter text.
bool endsWith(const std::string& text, std::string_view ending) {
    return text.size() >= ending.size() &&
           std::equal(ending.rbegin(), ending.rend(), text.rbegin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

// "data" becomes "data.tar.gz", and "data.tar" becomes "data.tar.tar.gz"; "data.ZIP" stays as it
// is, and writeBackup then picks the zip format from it.
std::filesystem::path withArchiveEnding(const std::filesystem::path& chosen) {
    const std::string name = utf8FromPath(chosen.filename());
    for (std::string_view ending : {".tar.gz", ".tgz", ".zip"}) {
        if (endsWith(name, ending)) return chosen;
    }
    auto result = chosen;
    result += ".tar.gz";
    return result;
}

std::string restoreQuestion(const std::vector<std::string>& names) {
    std::string text = "备份文件中有以下 " + std::to_string(names.size()) +
                       " 个文件，恢复将替换现有的同名文件：\n";
    // With 23 names the text gives the count 23, then 20 lines and an ellipsis; with exactly 20
    // there is no ellipsis.
    for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i) text += names[i] + "\n";
    if (names.size() > kNamesShown) text += "……\n";
    return text + "\n现在恢复么？";
}

BackupWindow::BackupWindow(Places places, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), places_(std::move(places)), dialogs_(dialogs) {
    setWindowTitle(QString::fromUtf8(kTitle));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        QStringLiteral(
            "备份：把方案、批处理文件、推荐网站（site.ini）、设置和语音用户"
            "（“用户管理”里的用户和他们的语音训练结果）保存到一个备份文件（.tar.gz 或 .zip）。\n"
            "恢复：从备份文件中取回这些文件，替换现有的同名文件；"
            "备份文件损坏时不改动任何文件。"),
        this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    connect(addButton(this, buttons, "备份", "备份数据…"), &QPushButton::clicked, this,
            &BackupWindow::backUp);
    connect(addButton(this, buttons, "恢复", "恢复数据…"), &QPushButton::clicked, this,
            &BackupWindow::restore);
    connect(addButton(this, buttons, "关闭", "关闭"), &QPushButton::clicked, this,
            &QDialog::accept);
    layout->addLayout(buttons);
}

void BackupWindow::backUp() {
    const auto chosen =
        dialogs_.saveFile("保存备份文件", (QDir::homePath() + "/Orvoca备份.tar.gz").toStdString(),
                          "备份文件|*.tar.gz|ZIP 文件|*.zip");
    if (!chosen) return;
    const auto archive = withArchiveEnding(pathFromUtf8(*chosen));
    const auto files = filesToBackUp(places_);
    // One unreadable file fails the whole backup, so on success files.size() is the number of data
    // files in the archive.
    if (const auto error = writeBackup(files, archive)) {
        dialogs_.message(*error, kTitle, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    dialogs_.message(backupDoneMessage(files.size(), archive), kTitle, MessageButtons::Ok,
                     MessageIcon::Information);
}

std::string backupDoneMessage(std::size_t fileCount, const std::filesystem::path& archive) {
    return "备份完成：共 " + std::to_string(fileCount) + " 个文件，保存在 " +
           utf8FromPath(archive) + "。";
}

void BackupWindow::restore() {
    const auto chosen = dialogs_.openFile("选择备份文件", QDir::homePath().toStdString(),
                                          "备份文件|*.tar.gz;*.tgz;*.zip");
    if (!chosen) return;
    // Lives to the end of the method, since install() needs the files in its temporary folder;
    // leaving by any return below removes that folder.
    const StagedRestore staged(pathFromUtf8(*chosen), places_);
    if (!staged.error().empty()) {
        dialogs_.message(staged.error(), kTitle, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    std::vector<std::string> names;
    for (const auto& file : staged.files()) names.push_back(file.name);
    // A backup made when there was no data holds only the manifest and the end entry: it gives no
    // error and no files.
    if (names.empty()) {
        dialogs_.message("备份文件中没有数据，没有恢复任何文件。", kTitle, MessageButtons::Ok,
                         MessageIcon::Information);
        return;
    }
    if (dialogs_.message(restoreQuestion(names), kTitle, MessageButtons::YesNo,
                         MessageIcon::Question) != MessageAnswer::Yes) {
        return;
    }
    if (const auto error = staged.install()) {
        dialogs_.message(*error, kTitle, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    dialogs_.message("恢复完成：共恢复 " + std::to_string(names.size()) + " 个文件。", kTitle,
                     MessageButtons::Ok, MessageIcon::Information);
}

}  // namespace orvoca::backup

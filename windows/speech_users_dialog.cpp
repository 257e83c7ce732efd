// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/speech_users_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "windows/speech_settings_dialog.h"

namespace orvoca {
namespace {

// Lists the speech users beside a label naming the current one, and passes the user's changes on
// to `users_`. The actions work on the selected row, which may be another user than the current
// one. Creating, renaming and removing return a text that is empty on success; tell() turns it
// into a warning or into true, and refill() rebuilds the list after a success, so a refused change
// leaves rows and selection as they were.
const std::string kTitle = "用户管理";

}  // namespace

SpeechUsersDialog::SpeechUsersDialog(SpeechUserList& users, const SpeechSetupCheck& check,
                                     Dialogs& dialogs, QWidget* parent)
    : QDialog(parent),
      users_(users),
      check_(check),
      dialogs_(dialogs),
      list_(new QListWidget(this)),
      current_(new QLabel(this)) {
    setObjectName("speechUsersDialog");
    setWindowTitle(QString::fromStdString(kTitle));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    current_->setObjectName("currentUser");
    left->addWidget(current_);
    list_->setObjectName("userList");
    left->addWidget(list_);
    layout->addLayout(left, 1);
    auto* buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    const auto button = [&](const char* name, const QString& text,
                            void (SpeechUsersDialog::*act)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // Push buttons in a QDialog are auto-default, so Enter could press one of these. Turned
        // off here, it stays on for the close button alone.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, act);
        buttons->addWidget(b);
    };
    button("chooseUser", QStringLiteral("设为当前用户"), &SpeechUsersDialog::chooseUser);
    button("newUser", QStringLiteral("新建..."), &SpeechUsersDialog::createUser);
    button("renameUser", QStringLiteral("改名..."), &SpeechUsersDialog::renameUser);
    button("deleteUser", QStringLiteral("删除"), &SpeechUsersDialog::deleteUser);
    button("userSettings", QStringLiteral("语音设置..."), &SpeechUsersDialog::openUserSettings);
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName("closeButton");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    // Qt makes the double-clicked row current first, so chooseUser() finds it through selected()
    // and needs no item argument.
    connect(list_, &QListWidget::itemDoubleClicked, this, &SpeechUsersDialog::chooseUser);
    refill(users_.current());
    resize(420, 280);
}

// Rebuilds the rows from `users_` and selects the one named `select`. The label is refreshed here
// too, because a rename or removal can change the current user's name.
void SpeechUsersDialog::refill(const std::string& select) {
    list_->clear();
    for (const std::string& name : users_.names()) {
        list_->addItem(QString::fromStdString(name));
        if (name == select) list_->setCurrentRow(list_->count() - 1);
    }
    // clear() leaves no current row, so a `select` that matches no name falls back to the first
    // row. With no rows at all this does nothing, and selected() then answers with the default
    // user.
    if (list_->currentRow() < 0) list_->setCurrentRow(0);
    current_->setText(QStringLiteral("当前用户：") + QString::fromStdString(users_.current()));
}

std::string SpeechUsersDialog::selected() const {
    const QListWidgetItem* item = list_->currentItem();
    return item ? item->text().toStdString() : users_.defaultUser();
}

bool SpeechUsersDialog::tell(const std::string& problem) {
    if (problem.empty()) return true;
    dialogs_.message(problem, kTitle, MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

void SpeechUsersDialog::createUser() {
    const auto name = dialogs_.input("新用户的名字：", kTitle, "");
    if (!name) return;
    if (tell(users_.create(*name))) refill(*name);
}

void SpeechUsersDialog::renameUser() {
    const std::string from = selected();
    const auto to = dialogs_.input("“" + from + "”的新名字：", kTitle, from);
    // Null means the input was cancelled. An unchanged name ends here as well, so it is not sent
    // to rename() as a change.
    if (!to || *to == from) return;
    if (tell(users_.rename(from, *to))) refill(*to);
}

void SpeechUsersDialog::deleteUser() {
    const std::string name = selected();
    // The default user skips the confirmation: asking about a removal that will be refused would
    // be pointless.
    if (name == users_.defaultUser()) {
        tell(users_.remove(name));  // refused, with the reason
        return;
    }
    if (dialogs_.message("删除用户“" + name + "”和他的训练结果么？", kTitle,
                         MessageButtons::OkCancel, MessageIcon::Question) != MessageAnswer::Ok)
        return;
    if (tell(users_.remove(name))) refill(users_.defaultUser());
}

void SpeechUsersDialog::chooseUser() {
    const std::string name = selected();
    users_.choose(name);
    // choose() reports no problem, so there is nothing to tell; the refill keeps the row and
    // updates the label.
    refill(name);
}

void SpeechUsersDialog::openUserSettings() {
    std::string problem;
    const auto userSettings = users_.settingsOf(selected(), problem);
    // Without settings, `problem` carries the reason; an empty one would close the matter without
    // a message.
    if (!userSettings) {
        tell(problem);
        return;
    }
    openSpeechSettings(*userSettings, check_, dialogs_, this);
}

}  // namespace orvoca

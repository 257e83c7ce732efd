// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 用户管理: lists the speech users, creates, renames and deletes them, chooses the current one
// and opens the speech settings of the chosen one.

#include <QDialog>
#include <string>

#include "platform/dialogs.h"
#include "platform/speech_setup_check.h"
#include "platform/speech_user_list.h"

class QLabel;
class QListWidget;

namespace orvoca {

class SpeechUsersDialog final : public QDialog {
    Q_OBJECT
public:
    SpeechUsersDialog(SpeechUserList& users, const SpeechSetupCheck& check, Dialogs& dialogs,
                      QWidget* parent = nullptr);

private:
    void refill(const std::string& select);
    std::string selected() const;
    // Tells the user why a change failed; true when it was done (no message).
    bool tell(const std::string& problem);
    void createUser();
    void renameUser();
    void deleteUser();
    void chooseUser();
    void openUserSettings();

    SpeechUserList& users_;
    const SpeechSetupCheck& check_;
    Dialogs& dialogs_;
    QListWidget* list_;
    QLabel* current_;
};

}  // namespace orvoca

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 用户管理: lists the speech users, creates, renames and deletes them, chooses the current one
// and opens the speech settings of the chosen one.

#include <QDialog>

#include "platform/dialogs.h"
#include "platform/linux/speech/speech_users.h"
#include "platform/settings.h"

class QLabel;
class QListWidget;

namespace orvoca::speech {

class SpeechUsersDialog final : public QDialog {
    Q_OBJECT
public:
    SpeechUsersDialog(Settings& settings, SpeechUsers& users, Dialogs& dialogs,
                      QWidget* parent = nullptr);

private:
    void refill(const std::string& select);
    std::string selected() const;
    bool tell(UserChange change);
    void createUser();
    void renameUser();
    void deleteUser();
    void chooseUser();
    void openUserSettings();

    Settings& settings_;
    SpeechUsers& users_;
    Dialogs& dialogs_;
    QListWidget* list_;
    QLabel* current_;
};

}  // namespace orvoca::speech

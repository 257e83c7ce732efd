// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "使用向导": leads a user through profile, language, training, mode, scheme and editing to the
// start of voice control. Language and mode hold for this run; only "xiangdao" is stored.

#include <QDialog>
#include <functional>
#include <map>

#include "core/voice_control.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "windows/wizard_steps.h"

class QPushButton;
class QRadioButton;
class QTabWidget;

namespace orvoca {

// The windows of other functions the wizard's links open.
struct SetupWizardLinks {
    std::function<void()> userManagement;  // "进入管理"
    std::function<void()> voiceTraining;   // "进行语音训练"
    std::function<void()> loadScheme;      // "加载方案"
    std::function<void()> editScheme;      // "编辑方案"
};

class SetupWizard final : public QDialog {
    Q_OBJECT
public:
    // Opening stops control and unloads the scheme; the wizard begins on its first page.
    SetupWizard(VoiceControl& control, Settings& settings, Dialogs& dialogs, SetupWizardLinks links,
                QWidget* parent = nullptr);

    // "下一步" / "完成" and "上一步", as a click triggers them.
    void goForward();
    void goBack();
    int page() const;

private:
    QWidget* textPage(const char* text);
    QWidget* languagePage();
    QWidget* modePage();
    void addLink(QWidget* page, const char* objectName, const char* caption,
                 const std::function<void()>& action);
    void showPage(int index);
    wizard::Choices choices() const;

    VoiceControl& control_;
    Settings& settings_;
    Dialogs& dialogs_;
    SetupWizardLinks links_;
    QTabWidget* pages_;
    QPushButton* forward_;
    std::map<RecognitionLanguage, QRadioButton*> languageButtons_;
    std::map<OperatingMode, QRadioButton*> modeButtons_;
};

}  // namespace orvoca

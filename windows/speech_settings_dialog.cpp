// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/speech_settings_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace orvoca {
namespace {

const QString kDefaultMicrophone = QStringLiteral("（系统默认麦克风）");
const QString kNoMicrophone = QStringLiteral("未找到麦克风");

QString yesNo(bool found, const QString& what) {
    return what + (found ? QStringLiteral("：可用") : QStringLiteral("：未安装"));
}

}  // namespace

SpeechSettingsDialog::SpeechSettingsDialog(Settings& settings, const SpeechSetupCheck& check,
                                           Dialogs& dialogs, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      check_(check),
      dialogs_(dialogs),
      microphone_(new QComboBox(this)),
      strictness_(new QSlider(Qt::Horizontal, this)),
      found_(new QLabel(this)) {
    setObjectName("speechSettingsDialog");
    setWindowTitle(QStringLiteral("语音设置"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    microphone_->setObjectName("microphone");
    fillMicrophones();
    form->addRow(QStringLiteral("麦克风："), microphone_);

    englishFolder_ =
        folderRow("englishModel", QString::fromStdString(settings.value(Setting::EnglishModel)));
    form->addRow(QStringLiteral("英文模型文件夹："), englishFolder_->parentWidget());
    mandarinFolder_ =
        folderRow("mandarinModel", QString::fromStdString(settings.value(Setting::MandarinModel)));
    form->addRow(QStringLiteral("中文模型文件夹："), mandarinFolder_->parentWidget());

    strictness_->setObjectName("strictness");
    strictness_->setRange(0, 100);
    strictness_->setValue(settings.integer(Setting::Strictness));
    form->addRow(QStringLiteral("拒识严格程度（越大越不易误识别）："), strictness_);

    found_->setObjectName("foundModels");
    layout->addWidget(found_);
    connect(englishFolder_, &QLineEdit::textChanged, this, &SpeechSettingsDialog::showWhatWasFound);
    connect(mandarinFolder_, &QLineEdit::textChanged, this,
            &SpeechSettingsDialog::showWhatWasFound);
    showWhatWasFound();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (save()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void SpeechSettingsDialog::fillMicrophones() {
    const auto names = check_.microphones();
    microphoneFound_ = !names.empty();
    // Without an input device there is nothing to choose, not even the system's default.
    if (!microphoneFound_) {
        microphone_->addItem(kNoMicrophone);
        microphone_->setEnabled(false);
        return;
    }
    microphone_->addItem(kDefaultMicrophone);
    for (const std::string& name : names) microphone_->addItem(QString::fromStdString(name));
    const QString chosen = QString::fromStdString(settings_.value(Setting::Microphone));
    if (!chosen.isEmpty()) {
        if (microphone_->findText(chosen) < 0) microphone_->addItem(chosen);
        microphone_->setCurrentText(chosen);
    }
}

QLineEdit* SpeechSettingsDialog::folderRow(const QString& objectName, const QString& value) {
    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(value, row);
    edit->setObjectName(objectName);
    // Room for a whole model folder path of about 56 characters.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(56, QLatin1Char('n'))));
    auto* browse = new QPushButton(QStringLiteral("浏览…"), row);
    browse->setObjectName(objectName + "Browse");
    connect(browse, &QPushButton::clicked, this, [this, edit] {
        const QString folder =
            QFileDialog::getExistingDirectory(this, QStringLiteral("选择模型文件夹"), edit->text());
        if (!folder.isEmpty()) edit->setText(folder);
    });
    rowLayout->addWidget(edit);
    rowLayout->addWidget(browse);
    return edit;
}

void SpeechSettingsDialog::showWhatWasFound() {
    const SpeechAvailability found = check_.modelsIn(englishFolder_->text().toStdString(),
                                                     mandarinFolder_->text().toStdString());
    found_->setText(QStringList{yesNo(found.chinesePhrases, QStringLiteral("中文命令短语")),
                                yesNo(found.chineseDictation, QStringLiteral("中文语音打字")),
                                yesNo(found.englishPhrases, QStringLiteral("英文命令短语")),
                                yesNo(found.englishDictation, QStringLiteral("英文语音打字"))}
                        .join('\n'));
}

bool SpeechSettingsDialog::foldersExist() {
    for (const auto& [field, what] : {std::pair{englishFolder_, "英文模型文件夹"},
                                      std::pair{mandarinFolder_, "中文模型文件夹"}}) {
        const QString folder = field->text();
        if (folder.isEmpty() || QFileInfo(folder).isDir()) continue;
        dialogs_.message(std::string(what) + "“" + folder.toStdString() +
                             "”不存在，请重新选择（留空则使用默认位置）。",
                         "语音设置", MessageButtons::Ok, MessageIcon::Warning);
        field->setFocus();
        return false;
    }
    return true;
}

bool SpeechSettingsDialog::save() {
    if (!foldersExist()) return false;
    // With no device found the chosen one is kept for when it is back.
    if (microphoneFound_) {
        const QString microphone = microphone_->currentText();
        settings_.setValue(Setting::Microphone,
                           microphone == kDefaultMicrophone ? "" : microphone.toStdString());
    }
    settings_.setValue(Setting::EnglishModel, englishFolder_->text().toStdString());
    settings_.setValue(Setting::MandarinModel, mandarinFolder_->text().toStdString());
    settings_.setInteger(Setting::Strictness, strictness_->value());
    return true;
}

bool openSpeechSettings(Settings& settings, const SpeechSetupCheck& check, Dialogs& dialogs,
                        QWidget* parent) {
    SpeechSettingsDialog dialog(settings, check, dialogs, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace orvoca

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/speech/microphone_check_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvoca::speech {

// Builds the whole window once, with an empty level bar and a placeholder phrase; afterwards
// showLevel and showPhrase only change those two widgets, whose pointers are kept for that. The
// widgets belong to the dialog through Qt's parent ownership, so nothing is deleted by hand. Like
// all widgets, it must be used on the GUI thread.
MicrophoneCheckDialog::MicrophoneCheckDialog(QWidget* parent)
    : QDialog(parent), level_(new QProgressBar(this)), phrase_(new QLabel(this)) {
    setObjectName("microphoneCheckDialog");
    setWindowTitle(QStringLiteral("麦克风检查"));
    auto* layout = new QVBoxLayout(this);
    auto* hint =
        new QLabel(QStringLiteral("请对着麦克风说一个命令短语，下面显示输入音量和听到的短语。"));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addWidget(new QLabel(QStringLiteral("输入音量：")));
    level_->setObjectName("inputLevel");
    level_->setRange(0, 100);
    level_->setValue(0);
    level_->setTextVisible(false);
    layout->addWidget(level_);
    layout->addWidget(new QLabel(QStringLiteral("最后听到的短语：")));
    phrase_->setObjectName("lastPhrase");
    phrase_->setText(QStringLiteral("（还没有听到）"));
    layout->addWidget(phrase_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    buttons->button(QDialogButtonBox::Close)->setObjectName("closeButton");
    // A Close button has the reject role, so it arrives as rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(360, 200);
}

void MicrophoneCheckDialog::showLevel(double level) {
    // The fraction is cut off, so 0.756 shows as 75. QProgressBar ignores values outside its
    // range: 1.5 would leave the bar where it was.
    level_->setValue(static_cast<int>(level * 100));
}

void MicrophoneCheckDialog::showPhrase(const std::string& phrase) {
    phrase_->setText(QString::fromStdString(phrase));
}

}  // namespace orvoca::speech

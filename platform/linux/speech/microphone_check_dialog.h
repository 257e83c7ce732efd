// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The microphone check: the input level and the last phrase heard, while recognition runs.

#include <QDialog>
#include <string>

class QLabel;
class QProgressBar;

namespace orvoca::speech {

class MicrophoneCheckDialog final : public QDialog {
    Q_OBJECT
public:
    explicit MicrophoneCheckDialog(QWidget* parent = nullptr);
    void showLevel(double level);  // 0..1
    void showPhrase(const std::string& phrase);

private:
    QProgressBar* level_;
    QLabel* phrase_;
};

}  // namespace orvoca::speech

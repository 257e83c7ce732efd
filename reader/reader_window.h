// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader window "语音朗读": a text typed, pasted or loaded from a file is read aloud with the
// chosen voice, volume and speed, or written to a WAV file.

#include <QDialog>
#include <memory>

#include "reader/reader_services.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QSlider;

namespace orvoca {

class ReaderWindow final : public QDialog {
    Q_OBJECT
public:
    explicit ReaderWindow(const ReaderServices& services, QWidget* parent = nullptr);
    ~ReaderWindow() override;

    // Closing in any way releases the voice.
    void done(int result) override;

private:
    void buildControls();
    void restoreChoices();
    void applyChoices();
    void start();
    void togglePause();
    void stop();
    // The speech cannot be heard: the reading ends and the user is told why.
    void endForNoSound();
    void openTextFile();
    void writeWaveFile();
    void changeTextFileMenu(bool ticked);

    ReaderServices services_;
    std::unique_ptr<TextToSpeechVoice> voice_;
    QPlainTextEdit* text_ = nullptr;
    QCheckBox* menuBox_ = nullptr;
    QComboBox* voices_ = nullptr;
    QSlider* volume_ = nullptr;
    QSlider* speed_ = nullptr;
    QPushButton* pause_ = nullptr;
};

// Opens the reader window modally over `parent`.
void openReaderWindow(const ReaderServices& services, QWidget* parent);

}  // namespace orvoca

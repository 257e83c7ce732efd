// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The compact reader: a small always-on-top window at the top right of the screen that reads a
// file aloud at once and takes further files from later starts.

#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/reader_channel.h"
#include "reader/reader_services.h"

class QLabel;

namespace orvoca {

class CompactReader final : public QWidget {
    Q_OBJECT
public:
    // Takes the voice choices from the settings and reads `file` at once.
    CompactReader(const ReaderServices& services, const std::filesystem::path& file);
    ~CompactReader() override;

    // A later start's message: the new file replaces the current one. An empty or unreadable
    // message changes nothing.
    void receiveMessage(const std::string& bytes);
    const std::filesystem::path& currentFile() const { return file_; }
    // The speaker moves while a file is being read.
    bool animating() const { return animationTimer_.isActive(); }

signals:
    // Closed by its button or the window manager: the voice is released, the program should end.
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The window and window lists show which file is read.
    void showFileInTitle();
    void replay();
    // Reads the file aloud, or says why it cannot and keeps still.
    void speakCurrentFile();

    std::unique_ptr<TextToSpeechVoice> voice_;
    Dialogs& dialogs_;
    std::filesystem::path file_;
    QImage background_;
    QLabel* animation_ = nullptr;
    QLabel* fileName_ = nullptr;
    QTimer animationTimer_;
    int frame_ = 0;
};

// The whole life of a start with a file argument: the compact reader, listening on the reader
// channel, until its close button. The result is the exit code.
int runCompactReader(const ReaderServices& services, ReaderChannelListener& channel,
                     const std::filesystem::path& file);

}  // namespace orvoca

// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/desktop/late_sound_recorder.h"

#include "platform/recorder_library.h"

namespace orvoca {

// Passes recording calls on to a recorder obtained from a function in a shared library. start() is
// the one method that loads it; stop() and isRecording() treat a missing recorder as an idle one.
LateSoundRecorder::LateSoundRecorder(std::filesystem::path library, Dialogs& dialogs)
    : file_(std::move(library)), dialogs_(dialogs) {}

bool LateSoundRecorder::start(const std::filesystem::path& waveFile) {
    if (!library_) {
        // Never unloaded: Qt Multimedia, which it brings, registers itself with Qt.
        library_ = std::make_unique<SharedLibrary>(file_, true);
        // The lookup happens once: library_ stays set even when the entry is missing, so later
        // starts repeat the message without loading again.
        if (const auto newRecorder = library_->entry<NewSoundRecorder>(kNewSoundRecorderName))
            recorder_.reset(newRecorder());
    }
    if (!recorder_) {
        dialogs_.message(
            "无法载入录音的组件（" + file_.string() + "），不能录音。请重新安装本程序。", "录音",
            MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    return recorder_->start(waveFile);
}

void LateSoundRecorder::stop() {
    if (recorder_) recorder_->stop();
}

bool LateSoundRecorder::isRecording() const {
    return recorder_ && recorder_->isRecording();
}

}  // namespace orvoca

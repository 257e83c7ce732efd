// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/voicecontrol_program.h"

namespace orvoca {

// Builds the program's parts in the order in which the class declares them, which the wiring
// depends on. The core and the mouse grid exist before the window; the window's constructor calls
// the lambda with itself as the view, which creates `voiceControl_` and returns services that
// refer to it. `control` is bound afterwards, when the optional is filled.
VoicecontrolProgram::VoicecontrolProgram(const std::filesystem::path& programFolder,
                                         const ProgramServices& platform,
                                         const BuiltInsFactory& makeBuiltIns)
    : platform(platform),
      core(programFolder,
           {platform.clipboard, platform.desktopShell, platform.hyperlink, platform.settings, steps,
            platform.dialogs, platform.textRoute},
           makeBuiltIns),
      mouseGrid(gridWindow, platform.pointer),
      window([this](VoiceControlView& view) {
          voiceControl_.emplace(core.services(this->platform.recognizer, view));
          return services();
      }),
      control(*voiceControl_) {
    control.attachMouseGrid(&mouseGrid);
    platform.activeWindow.setChangeHandler(
        [this](const std::string& windowClass) { control.followActiveWindow(windowClass); });
    // The handler hears of later changes; the window that is active already is passed on by hand.
    control.followActiveWindow(platform.activeWindow.activeClass());
}

VoicecontrolProgram::~VoicecontrolProgram() {
    // The handler holds `this`, while the watch belongs to the caller and can outlive this object.
    platform.activeWindow.setChangeHandler(nullptr);
}

WindowServices VoicecontrolProgram::services() {
    // Dereferences `voiceControl_`, so it must not be called before the window's constructor has
    // had it created.
    return {*voiceControl_,        core.store,         platform.recognizer,
            platform.settings,     platform.dialogs,   platform.hyperlink,
            platform.desktopShell, platform.http,      core.dispatcher,
            platform.editorAids,   platform.autostart, platform.openReaderWindow};
}

}  // namespace orvoca

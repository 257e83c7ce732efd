// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/core_assembly.h"

#include "schemes/data_location.h"

namespace orvoca {

CoreAssembly::CoreAssembly(const std::filesystem::path& programFolder, const CoreServices& platform,
                           const BuiltInsFactory& makeBuiltIns)
    : platform(platform),
      paths(locateDataPaths(programFolder)),
      store(paths),
      programSchemes(paths),
      automation(programFolder),
      builtIns(makeBuiltIns(automation)),
      dispatcher({automation, platform.clipboard, platform.desktopShell, platform.hyperlink,
                  *builtIns, paths, platform.steps, platform.dialogs, platform.textRoute}) {}

VoiceControlServices CoreAssembly::services(SpeechRecognizer& recognizer, VoiceControlView& view) {
    return {recognizer,         store,      programSchemes,    history, dispatcher,
            platform.clipboard, automation, platform.settings, view,    platform.textRoute};
}

}  // namespace orvoca

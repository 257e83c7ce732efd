// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound recorder (the default input through Qt Multimedia into WAVE files) as a library of its
// own in the program folder, loaded by file name when a recording is first started: linked into
// the programs, Qt Multimedia and the sound libraries it needs would be loaded before main().

#include "platform/sound_recorder.h"

namespace orvoca {

inline constexpr const char* kRecorderLibraryFileName = "liborvoca-recorder.so";
// Its entry point: a new recorder, owned by the caller. It lives no longer than the library stays
// loaded.
inline constexpr const char* kNewSoundRecorderName = "orvoca_new_sound_recorder";
using NewSoundRecorder = SoundRecorder* (*)();

}  // namespace orvoca

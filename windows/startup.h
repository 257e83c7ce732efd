// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start-up of voicecontrol after the single-instance test: restore the settings, probe the
// recognizers, load the start-up scheme, put up the tray icon and show the main window.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "windows/main_window.h"
#include "windows/window_services.h"

namespace orvoca {

inline constexpr std::string_view kProgramVersion = "5.5";

// "Orvoca V5.5": the main window's title and the tray icon's tooltip.
std::string windowTitle();

// The command-line arguments joined by one space and trimmed of spaces at both ends.
std::string argumentText(const std::vector<std::string>& arguments);

// The main window's height below the menu bar.
inline constexpr int kClientHeight = 241;

// Mode ("moshi") and language ("leixing") for this run, from the settings; nothing is stored.
void restoreModeAndLanguage(VoiceControl& control, const Settings& settings);

// Chinese first, whatever the stored language; engine and models only, not the microphone. With
// Chinese the start-up scheme is loaded and control may start; with English only the user is told;
// with none the engine entries of the main menu are disabled and the download hints open. The
// recognizer may load its models meanwhile: `done` runs after the outcome, perhaps later.
void probeRecognizer(const WindowServices& services, MainWindow& window,
                     std::function<void()> done);

// Everything from the client height to showing the window and probing the recognizer.
void runStartup(const WindowServices& services, MainWindow& window);

}  // namespace orvoca

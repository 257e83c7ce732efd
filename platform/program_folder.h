// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace orvoca {

// The folder of the running program's executable; every data path is relative to it.
std::filesystem::path runningProgramFolder();
// The running program's executable itself; empty when the system does not say.
std::filesystem::path runningProgramFile();

}  // namespace orvoca

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

namespace orvoca {

// Loads the desktop's font configuration (fontconfig's files and font caches, a few
// milliseconds) on a thread of its own from the program's start, beside the toolkit's own start;
// the first text a window measures then finds it loaded instead of loading it first. Make it
// once the program's environment is set: fontconfig reads the environment meanwhile.
class FontConfigurationLoad {
public:
    FontConfigurationLoad();
    ~FontConfigurationLoad() { wait(); }
    FontConfigurationLoad(const FontConfigurationLoad&) = delete;
    FontConfigurationLoad& operator=(const FontConfigurationLoad&) = delete;

    // Until it is loaded. Call before the first window is made: a toolkit that finds it loading
    // loads it again beside it.
    void wait();

private:
    std::thread thread_;
};

}  // namespace orvoca

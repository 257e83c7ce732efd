// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/font_configuration_load.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace orvoca {

FontConfigurationLoad::FontConfigurationLoad() {
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: the toolkit loads it when it first needs it, as without this.
    }
}

void FontConfigurationLoad::wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace orvoca

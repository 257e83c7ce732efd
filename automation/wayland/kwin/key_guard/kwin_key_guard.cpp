// SPDX-License-Identifier: GPL-3.0-or-later
// orvoca-kwin-key-guard WAYLAND_DISPLAY: started by the automation library on KWin while it
// holds keys. Standard input brings one line per change, the key codes held now; when it closes
// (the library let go of everything and unloaded, or its process died, crash and kill
// included) the keys of the last line are let go through KWin's fake input, which otherwise
// keeps them pressed. It connects at once: events of a fake input just made can be lost.

#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "automation/held_keys_line.h"
#include "fake-input-client-protocol.h"

namespace {

org_kde_kwin_fake_input* fakeInput = nullptr;

const wl_registry_listener kRegistryListener = {
    [](void*, wl_registry* registry, std::uint32_t name, const char* interface,
       std::uint32_t version) {
        if (std::string_view(interface) == org_kde_kwin_fake_input_interface.name)
            fakeInput = static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(
                registry, name, &org_kde_kwin_fake_input_interface, std::min(version, 4u)));
    },
    [](void*, wl_registry*, std::uint32_t) {},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    wl_display* display = wl_display_connect(argv[1]);
    if (display != nullptr) {
        wl_registry* registry = wl_display_get_registry(display);
        wl_registry_add_listener(registry, &kRegistryListener, nullptr);
        wl_display_roundtrip(display);
        if (fakeInput != nullptr)
            org_kde_kwin_fake_input_authenticate(fakeInput, "Orvoca", "letting go of held keys");
        wl_display_roundtrip(display);
    }
    const std::vector<unsigned> held = orvoca::automation::lastHeldKeys(STDIN_FILENO);
    if (display == nullptr || fakeInput == nullptr) return held.empty() ? 0 : 1;
    for (unsigned code : held)
        org_kde_kwin_fake_input_keyboard_key(fakeInput, code, WL_KEYBOARD_KEY_STATE_RELEASED);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}

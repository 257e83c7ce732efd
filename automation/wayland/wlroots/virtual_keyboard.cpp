// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/wlroots/virtual_keyboard.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <unordered_set>

#include "automation/keysyms.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace orvoca::automation {
namespace {

// A new device is announced to the clients before they take input from it; keys sent before
// the target has bound its keyboard are lost. The seat's capability comes first, then this.
constexpr auto kDeviceSettle = std::chrono::milliseconds(250);
// Requests are answered every so many key events, and no group of them goes out faster than
// this (about 2,000 characters a second): the compositor cuts off a client whose socket fills
// up, and once a Qt program was cut off after 1,909 characters of an 8,000-character text sent
// without a pause.
constexpr unsigned kEventsPerRoundtrip = 32;
constexpr auto kEventGroupTime = std::chrono::milliseconds(8);
// A {…DOWN} without its {…UP} lets go after this long, as on X11: a stuck modifier never
// outlives a batch by much.
constexpr auto kHeldLimit = std::chrono::seconds(5);

// The real modifiers' bits in xkb, the same in every keymap.
constexpr std::uint32_t kShiftMask = 1u << 0;
constexpr std::uint32_t kControlMask = 1u << 2;
constexpr std::uint32_t kMod1Mask = 1u << 3;  // Alt
constexpr std::uint32_t kMod4Mask = 1u << 6;  // Super

std::uint32_t keysymOf(const KeyAction& action) {
    return action.kind == KeyAction::Kind::TypeCharacter ? characterKeySym(action.character)
                                                         : namedKeySym(action.key);
}

std::uint32_t nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

}  // namespace

VirtualKeyboard::VirtualKeyboard(WaylandConnection& connection,
                                 zwp_virtual_keyboard_manager_v1* manager)
    : connection_(connection) {
    keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, connection.seat());
    upload(keymap_);
    connection_.dispatchUntil(
        [&] { return (connection_.seatCapabilities() & WL_SEAT_CAPABILITY_KEYBOARD) != 0; },
        std::chrono::seconds(1));
    std::this_thread::sleep_for(kDeviceSettle);
}

VirtualKeyboard::~VirtualKeyboard() {
    releaseHeld();
    zwp_virtual_keyboard_v1_destroy(keyboard_);
    connection_.roundtrip();
}

void VirtualKeyboard::upload(const Keymap& keymap) {
    const std::string text = keymap.text();
    const int fd = memfd_create("orvoca-keymap", MFD_CLOEXEC);
    if (fd < 0) return;
    const std::size_t size = text.size() + 1;  // with its zero byte
    if (write(fd, text.c_str(), size) == static_cast<ssize_t>(size)) {
        zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       static_cast<std::uint32_t>(size));
        keymap_ = keymap;
    }
    close(fd);
}

void VirtualKeyboard::type(const std::vector<KeyAction>& actions) {
    groupStart_ = std::chrono::steady_clock::now();
    for (std::size_t begin = 0; begin < actions.size() && !connection_.broken();) {
        const std::size_t end = batchEnd(actions, begin);
        for (std::size_t i = begin; i < end; ++i) perform(actions[i]);
        begin = end;
    }
    connection_.roundtrip();
    sentSinceRoundtrip_ = 0;
}

// Gives the end of the batch from begin on whose extra keysyms fit one keymap, and uploads
// that keymap unless the current one holds them all.
std::size_t VirtualKeyboard::batchEnd(const std::vector<KeyAction>& actions, std::size_t begin) {
    std::vector<std::uint32_t> extras;
    std::unordered_set<std::uint32_t> seen;
    std::size_t end = begin;
    for (; end < actions.size(); ++end) {
        const std::uint32_t keysym = keysymOf(actions[end]);
        if (keysym == 0 || keymap_.inFixedPart(keysym) || seen.count(keysym) != 0) continue;
        if (extras.size() == Keymap::room()) break;
        extras.push_back(keysym);
        seen.insert(keysym);
    }
    const auto& current = keymap_.extras();
    const bool held = std::all_of(extras.begin(), extras.end(), [&](std::uint32_t k) {
        return std::find(current.begin(), current.end(), k) != current.end();
    });
    if (!held) upload(Keymap(std::move(extras)));
    return end;
}

void VirtualKeyboard::perform(const KeyAction& action) {
    const std::uint32_t keysym = keysymOf(action);
    switch (action.kind) {
        case KeyAction::Kind::TypeKey:
        case KeyAction::Kind::TypeCharacter:
            tap(keysym, action.modifiers);
            break;
        case KeyAction::Kind::Hold:
            if (auto place = keymap_.find(keysym);
                place && std::find(held_.begin(), held_.end(), place->keycode) == held_.end()) {
                if (held_.empty()) heldSince_ = std::chrono::steady_clock::now();
                key(place->keycode, true);
                held_.push_back(place->keycode);
            }
            break;
        case KeyAction::Kind::Release:
            if (auto place = keymap_.find(keysym)) {
                const auto it = std::find(held_.begin(), held_.end(), place->keycode);
                if (it != held_.end()) {
                    key(place->keycode, false);
                    held_.erase(it);
                }
            }
            break;
    }
}

void VirtualKeyboard::tap(std::uint32_t keysym, unsigned modifiers) {
    const auto place = keymap_.find(keysym);
    if (!place) return;
    std::vector<std::uint32_t> pressedNow;
    const auto hold = [&](std::uint32_t modifier) {
        const auto m = keymap_.find(modifier);
        if (m && std::find(held_.begin(), held_.end(), m->keycode) == held_.end() &&
            std::find(pressedNow.begin(), pressedNow.end(), m->keycode) == pressedNow.end()) {
            key(m->keycode, true);
            pressedNow.push_back(m->keycode);
        }
    };
    if (modifiers & kCtrl) hold(XKB_KEY_Control_L);
    if (modifiers & kAlt) hold(XKB_KEY_Alt_L);
    if ((modifiers & kShift) || place->shift) hold(XKB_KEY_Shift_L);
    key(place->keycode, true);
    key(place->keycode, false);
    for (auto it = pressedNow.rbegin(); it != pressedNow.rend(); ++it) key(*it, false);
}

std::optional<std::chrono::steady_clock::time_point> VirtualKeyboard::heldUntil() const {
    if (held_.empty()) return std::nullopt;
    return heldSince_ + kHeldLimit;
}

void VirtualKeyboard::releaseHeld() {
    while (!held_.empty()) {
        key(held_.back(), false);
        held_.pop_back();
    }
    connection_.roundtrip();
}

void VirtualKeyboard::key(std::uint32_t keycode, bool down) {
    zwp_virtual_keyboard_v1_key(
        keyboard_, nowMs(), keycode - 8,
        down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    sent();
    const std::uint32_t bit = modifierBit(keycode);
    if (bit == 0) return;
    if (down) {
        modifierKeysDown_.push_back(keycode);
    } else {
        std::erase(modifierKeysDown_, keycode);
    }
    std::uint32_t mask = 0;
    for (std::uint32_t k : modifierKeysDown_) mask |= modifierBit(k);
    zwp_virtual_keyboard_v1_modifiers(keyboard_, mask, 0, 0, 0);
    sent();
}

std::uint32_t VirtualKeyboard::modifierBit(std::uint32_t keycode) const {
    for (const auto& [keysym, bit] : {std::pair{XKB_KEY_Shift_L, kShiftMask},
                                      {XKB_KEY_Control_L, kControlMask},
                                      {XKB_KEY_Alt_L, kMod1Mask},
                                      {XKB_KEY_Super_L, kMod4Mask},
                                      {XKB_KEY_Super_R, kMod4Mask}}) {
        if (const auto place = keymap_.find(keysym); place && place->keycode == keycode) return bit;
    }
    return 0;
}

void VirtualKeyboard::sent() {
    if (++sentSinceRoundtrip_ < kEventsPerRoundtrip) return;
    connection_.roundtrip();
    sentSinceRoundtrip_ = 0;
    std::this_thread::sleep_until(groupStart_ + kEventGroupTime);
    groupStart_ = std::chrono::steady_clock::now();
}

}  // namespace orvoca::automation

// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/x11/keyboard_map.h"

#include "automation/x11/client_ping.h"
#include "automation/x11/x_connection.h"

#include <algorithm>
#include <thread>

namespace orvoca::automation {
namespace {

// A busy client handles a key event, and looks its keycode up, well after the event was sent.
// So a lent keycode gets another keysym (or none) only once the client that takes the keys has
// answered a ping sent after the keycode's last key event: it answers in turn, after the key
// events before the ping. A client that takes no pings (or gives no answer in kPingLimit) gets
// kReuseGrace after the last key event instead.
constexpr auto kReuseGrace = std::chrono::milliseconds(250);
constexpr auto kPingLimit = std::chrono::milliseconds(1000);

// Returns once the key events sent up to lastUse have been handled, as far as can be known.
void waitUntilHandled(Display* d, Clock::time_point lastUse) {
    const auto reuseAt = lastUse + kReuseGrace;
    if (reuseAt <= Clock::now()) return;
    if (pingFocusedClient(d, kPingLimit) == KeyEventsHandled::Yes) return;
    std::this_thread::sleep_until(reuseAt);
}

KeySym symAt(XkbDescPtr xkb, KeyCode code, unsigned level) {
    if (XkbKeyNumGroups(xkb, code) == 0 || level >= XkbKeyGroupsWidth(xkb, code)) return NoSymbol;
    return XkbKeySymEntry(xkb, code, level, 0);
}

}  // namespace

KeyboardMap::KeyboardMap(Display* d, KeyState& state)
    : display_(d),
      state_(state),
      xkb_(XkbGetMap(d, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd)) {
    if (xkb_ == nullptr) {
        state_.lent.clear();
        return;
    }
    std::erase_if(state_.lent,
                  [&](const LentKey& k) { return symAt(xkb_, k.code, k.level) != k.keysym; });
    for (int code = xkb_->min_key_code; code <= xkb_->max_key_code; ++code) {
        const auto key = static_cast<KeyCode>(code);
        const bool lentHere = std::any_of(state_.lent.begin(), state_.lent.end(),
                                          [&](const LentKey& k) { return k.code == key; });
        if (lentHere || XkbKeyNumSyms(xkb_, key) == 0) spare_.push_back(key);
    }
    refreshState();
}

KeyboardMap::~KeyboardMap() {
    if (xkb_ != nullptr) XkbFreeKeyboard(xkb_, 0, True);
}

void KeyboardMap::refreshState() {
    XkbStateRec state{};
    if (XkbGetState(display_, XkbUseCoreKbd, &state) == Success) {
        group_ = state.group;
        locks_ = state.locked_mods & ~static_cast<unsigned>(LockMask);
    }
    index();
}

// Where each keysym of the map sits, unshifted places first.
void KeyboardMap::index() {
    placed_.clear();
    if (xkb_ == nullptr) return;
    for (bool shift : {false, true}) {
        const unsigned mods = locks_ | (shift ? ShiftMask : 0);
        for (int code = xkb_->min_key_code; code <= xkb_->max_key_code; ++code) {
            const auto key = static_cast<KeyCode>(code);
            if (std::find(spare_.begin(), spare_.end(), key) != spare_.end()) continue;
            unsigned consumed = 0;
            KeySym produced = NoSymbol;
            if (XkbTranslateKeyCode(xkb_, key, XkbBuildCoreState(mods, group_), &consumed,
                                    &produced) &&
                produced != NoSymbol) {
                placed_.try_emplace(produced, Placement{key, shift});
            }
        }
    }
}

std::optional<Placement> KeyboardMap::find(KeySym keysym) const {
    for (const LentKey& k : state_.lent)
        if (k.keysym == keysym) return Placement{k.code, k.level == 1};
    if (auto it = placed_.find(keysym); it != placed_.end()) return it->second;
    return std::nullopt;
}

bool KeyboardMap::isLent(KeySym keysym) const {
    return std::any_of(state_.lent.begin(), state_.lent.end(),
                       [&](const LentKey& k) { return k.keysym == keysym; });
}

void KeyboardMap::lend(const std::vector<KeySym>& wanted, const std::unordered_set<KeySym>& keep) {
    if (wanted.empty() || xkb_ == nullptr) return;
    // Free levels first, then those of the keysyms used longest ago that the batch does not need.
    std::vector<LentKey> freeLevels;
    for (KeyCode code : spare_) {
        for (unsigned level : {0u, 1u}) {
            const bool taken =
                std::any_of(state_.lent.begin(), state_.lent.end(),
                            [&](const LentKey& k) { return k.code == code && k.level == level; });
            if (!taken) freeLevels.push_back({code, level, NoSymbol, {}});
        }
    }
    std::vector<LentKey*> evictable;
    for (LentKey& k : state_.lent)
        if (keep.count(k.keysym) == 0) evictable.push_back(&k);
    std::sort(evictable.begin(), evictable.end(),
              [](const LentKey* a, const LentKey* b) { return a->lastUse < b->lastUse; });

    Clock::time_point evictedUse{};
    std::vector<KeyCode> changed;
    std::vector<LentKey> added;
    std::size_t nextFree = 0, nextEvicted = 0;
    for (KeySym keysym : wanted) {
        LentKey slot;
        if (nextFree < freeLevels.size()) {
            slot = freeLevels[nextFree++];
        } else if (nextEvicted < evictable.size()) {
            LentKey& old = *evictable[nextEvicted++];
            evictedUse = std::max(evictedUse, old.lastUse);
            slot = old;
            old.keysym = NoSymbol;
        } else {
            break;
        }
        slot.keysym = keysym;
        added.push_back(slot);
        changed.push_back(slot.code);
    }
    std::erase_if(state_.lent, [](const LentKey& k) { return k.keysym == NoSymbol; });
    state_.lent.insert(state_.lent.end(), added.begin(), added.end());

    waitUntilHandled(display_, evictedUse);
    send(changed);
}

void KeyboardMap::touch(const std::unordered_set<KeySym>& used) {
    if (used.empty()) return;
    // The time counts from when the server has passed the events on.
    XSync(display_, False);
    const auto now = Clock::now();
    for (LentKey& k : state_.lent)
        if (used.count(k.keysym) != 0) k.lastUse = now;
}

void KeyboardMap::giveBack() {
    if (state_.lent.empty() || xkb_ == nullptr) return;
    std::vector<KeyCode> changed;
    Clock::time_point lastUse{};
    for (const LentKey& k : state_.lent) {
        changed.push_back(k.code);
        lastUse = std::max(lastUse, k.lastUse);
    }
    // Also when the library unloads right after typing: the program may end at once, but the
    // client still has to look the keys up.
    waitUntilHandled(display_, lastUse);
    state_.lent.clear();
    send(changed);
}

// One level per lent keysym, in one group, so that only Shift picks between them; no keysym
// left empties the key. The room for the keysyms is made before the key's size changes: the
// resize goes by the size the key has.
void KeyboardMap::setLevels(KeyCode code) {
    KeySym levels[2] = {NoSymbol, NoSymbol};
    for (const LentKey& k : state_.lent)
        if (k.code == code) levels[k.level] = k.keysym;
    const int count = levels[1] != NoSymbol ? 2 : levels[0] != NoSymbol ? 1 : 0;
    KeySym* syms = XkbResizeKeySyms(xkb_, code, count);
    if (syms == nullptr) return;
    std::copy_n(levels, count, syms);
    XkbSymMapRec& map = xkb_->map->key_sym_map[code];
    map.kt_index[0] = count == 2 ? XkbTwoLevelIndex : XkbOneLevelIndex;
    map.group_info = XkbSetNumGroups(0, count > 0 ? 1 : 0);
    map.width = count == 2 ? 2 : 1;
}

void KeyboardMap::send(const std::vector<KeyCode>& changed) {
    if (changed.empty() || connectionBroken()) return;
    for (KeyCode code : changed) setLevels(code);
    const auto [low, high] = std::minmax_element(changed.begin(), changed.end());
    XkbMapChangesRec changes{};
    changes.changed = XkbKeySymsMask;
    changes.first_key_sym = *low;
    changes.num_key_syms = static_cast<unsigned char>(*high - *low + 1);
    XkbChangeMap(display_, xkb_, &changes);
}

}  // namespace orvoca::automation

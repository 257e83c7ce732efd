// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/x11/key_typer.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "control/x11/keysyms.h"

namespace orvoca::control {
namespace {

// Clients look a keycode up when they handle its event, which may be after the map changed
// again: lent keycodes are lent anew or given back only after this much time.
constexpr auto kMappingGrace = std::chrono::milliseconds(100);

struct Placement {
    KeyCode code = 0;
    bool shift = false;  // the keysym is on the shifted level
};

// The keyboard map: where each keysym sits for the current group and locks, and the spare
// keycodes (those without any keysym) that are lent to keysyms the map lacks. All lending of
// one batch goes to the server in one request, so clients reload the map once per batch.
class Keyboard {
public:
    explicit Keyboard(Display* d)
        : display_(d), xkb_(XkbGetMap(d, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd)) {
        refreshState();
        if (xkb_ == nullptr) return;
        for (int code = xkb_->min_key_code; code <= xkb_->max_key_code; ++code)
            if (XkbKeyNumSyms(xkb_, code) == 0) spare_.push_back(static_cast<KeyCode>(code));
    }
    ~Keyboard() {
        if (xkb_ != nullptr) XkbFreeKeyboard(xkb_, 0, True);
    }
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Rereads the group and the locks. Caps Lock is left out: it is off while typing.
    void refreshState() {
        XkbStateRec state{};
        if (XkbGetState(display_, XkbUseCoreKbd, &state) == Success) {
            group_ = state.group;
            locks_ = state.locked_mods & ~static_cast<unsigned>(LockMask);
        }
        found_.clear();
    }

    std::size_t spareCount() const { return spare_.size(); }

    std::optional<Placement> find(KeySym keysym) {
        if (auto it = lent_.find(keysym); it != lent_.end()) return Placement{it->second, false};
        if (auto it = found_.find(keysym); it != found_.end()) return it->second;
        return found_[keysym] = search(keysym);
    }
    bool onMap(KeySym keysym) {
        auto it = found_.find(keysym);
        return it != found_.end() ? it->second.has_value()
                                  : (found_[keysym] = search(keysym)).has_value();
    }

    // Lends one spare keycode to each keysym (at most spareCount()), replacing the last batch.
    void lend(const std::vector<KeySym>& keysyms) {
        if (keysyms.empty()) return;
        if (!lent_.empty()) {
            // The last batch's keys may still be waiting in the clients' queues.
            XSync(display_, False);
            std::this_thread::sleep_for(kMappingGrace);
        }
        lent_.clear();
        for (std::size_t i = 0; i < keysyms.size() && i < spare_.size(); ++i) {
            setKeysym(spare_[i], keysyms[i]);
            lent_[keysyms[i]] = spare_[i];
        }
        used_ = std::max(used_, std::min(keysyms.size(), spare_.size()));
        send();
    }

    // Gives every lent keycode its empty mapping back.
    void giveBack() {
        if (used_ == 0) return;
        XSync(display_, False);
        std::this_thread::sleep_for(kMappingGrace);
        for (std::size_t i = 0; i < used_; ++i) setKeysym(spare_[i], NoSymbol);
        send();
        used_ = 0;
        lent_.clear();
    }

private:
    std::optional<Placement> search(KeySym keysym) const {
        if (xkb_ == nullptr) return std::nullopt;
        for (bool shift : {false, true}) {
            const unsigned mods = locks_ | (shift ? ShiftMask : 0);
            for (int code = xkb_->min_key_code; code <= xkb_->max_key_code; ++code) {
                const auto key = static_cast<KeyCode>(code);
                if (std::find(spare_.begin(), spare_.end(), key) != spare_.end()) continue;
                unsigned consumed = 0;
                KeySym produced = NoSymbol;
                if (XkbTranslateKeyCode(xkb_, key, XkbBuildCoreState(mods, group_), &consumed,
                                        &produced) &&
                    produced == keysym) {
                    return Placement{key, shift};
                }
            }
        }
        return std::nullopt;
    }

    // One level in one group, so no modifier changes what the key types; NoSymbol empties it.
    // The room for the keysyms is made before the key's size changes: the resize goes by the
    // size the key has.
    void setKeysym(KeyCode code, KeySym keysym) {
        const int count = keysym == NoSymbol ? 0 : 1;
        KeySym* syms = XkbResizeKeySyms(xkb_, code, count);
        if (syms == nullptr) return;
        if (count == 1) syms[0] = keysym;
        XkbSymMapRec& map = xkb_->map->key_sym_map[code];
        map.kt_index[0] = XkbOneLevelIndex;
        map.group_info = XkbSetNumGroups(0, count);
        map.width = 1;
    }

    void send() {
        const auto [low, high] = std::minmax_element(
            spare_.begin(), spare_.begin() + static_cast<std::ptrdiff_t>(used_));
        XkbMapChangesRec changes{};
        changes.changed = XkbKeySymsMask;
        changes.first_key_sym = *low;
        changes.num_key_syms = static_cast<unsigned char>(*high - *low + 1);
        XkbChangeMap(display_, xkb_, &changes);
    }

    Display* display_;
    XkbDescPtr xkb_;
    int group_ = 0;
    unsigned locks_ = 0;
    std::vector<KeyCode> spare_;
    std::unordered_map<KeySym, std::optional<Placement>> found_;
    std::unordered_map<KeySym, KeyCode> lent_;
    std::size_t used_ = 0;
};

// The keysym an action presses, if it presses one.
KeySym keysymOf(const KeyAction& action) {
    return action.kind == KeyAction::Kind::TypeCharacter ? characterKeySym(action.character)
                                                         : namedKeySym(action.key);
}

class Typist {
public:
    explicit Typist(Display* d) : display_(d), keyboard_(d) {
        XkbStateRec state{};
        if (XkbGetState(d, XkbUseCoreKbd, &state) == Success)
            capsWasOn_ = (state.locked_mods & LockMask) != 0;
        // Caps Lock would turn typed letters into capitals; it is off while typing.
        if (capsWasOn_) XkbLockModifiers(d, XkbUseCoreKbd, LockMask, 0);
    }

    void type(const std::vector<KeyAction>& actions) {
        for (std::size_t begin = 0; begin < actions.size();) {
            const std::size_t end = lendForBatch(actions, begin);
            for (std::size_t i = begin; i < end; ++i) perform(actions[i]);
            begin = end;
        }
    }

    // Lets go of every held key, gives the lent keycodes back and sets Caps Lock to where
    // the typed keys leave it: its first state, toggled by each Caps Lock key typed.
    void finish() {
        while (!held_.empty()) release(held_.back());
        if (capsWasOn_ != (capsPresses_ % 2 == 1))
            XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, LockMask);
        keyboard_.giveBack();
    }

private:
    // Lends keycodes for the keysyms off the map from action begin on, as many actions as the
    // spare keycodes cover; gives the end of that batch.
    std::size_t lendForBatch(const std::vector<KeyAction>& actions, std::size_t begin) {
        std::vector<KeySym> missing;
        std::unordered_set<KeySym> seen;
        std::size_t end = begin;
        for (; end < actions.size(); ++end) {
            const KeySym keysym = keysymOf(actions[end]);
            if (keyboard_.onMap(keysym) || seen.count(keysym) != 0) continue;
            // Without spare keycodes such keys type nothing; the batch is the whole rest.
            if (keyboard_.spareCount() == 0) continue;
            if (missing.size() == keyboard_.spareCount()) break;
            missing.push_back(keysym);
            seen.insert(keysym);
        }
        keyboard_.lend(missing);
        return end;
    }

    void perform(const KeyAction& action) {
        const KeySym keysym = keysymOf(action);
        switch (action.kind) {
            case KeyAction::Kind::TypeKey:
            case KeyAction::Kind::TypeCharacter:
                tap(keysym, action.modifiers);
                if (action.kind == KeyAction::Kind::TypeKey && action.key == NamedKey::CapsLock) {
                    // The key press is seen where it stands, but the text after it still
                    // types as written; the lock takes its new state when the call ends.
                    ++capsPresses_;
                    XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, 0);
                }
                if (action.kind == KeyAction::Kind::TypeKey && action.key == NamedKey::NumLock)
                    keyboard_.refreshState();
                break;
            case KeyAction::Kind::Hold:
                if (auto placement = keyboard_.find(keysym)) press(placement->code);
                break;
            case KeyAction::Kind::Release:
                if (auto placement = keyboard_.find(keysym)) release(placement->code);
                break;
        }
    }

    void tap(KeySym keysym, unsigned modifiers) {
        const auto placement = keyboard_.find(keysym);
        if (!placement) return;
        std::vector<KeyCode> pressedNow;
        const auto hold = [&](KeySym modifier) {
            const auto m = keyboard_.find(modifier);
            if (m && !isHeld(m->code)) {
                press(m->code);
                pressedNow.push_back(m->code);
            }
        };
        if (modifiers & kCtrl) hold(XK_Control_L);
        if (modifiers & kAlt) hold(XK_Alt_L);
        if ((modifiers & kShift) || placement->shift) hold(XK_Shift_L);
        XTestFakeKeyEvent(display_, placement->code, True, CurrentTime);
        XTestFakeKeyEvent(display_, placement->code, False, CurrentTime);
        for (auto it = pressedNow.rbegin(); it != pressedNow.rend(); ++it) release(*it);
    }

    bool isHeld(KeyCode code) const {
        return std::find(held_.begin(), held_.end(), code) != held_.end();
    }

    void press(KeyCode code) {
        if (isHeld(code)) return;
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        held_.push_back(code);
    }

    void release(KeyCode code) {
        auto it = std::find(held_.begin(), held_.end(), code);
        if (it == held_.end()) return;
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        held_.erase(it);
    }

    Display* display_;
    Keyboard keyboard_;
    std::vector<KeyCode> held_;
    bool capsWasOn_ = false;
    int capsPresses_ = 0;
};

}  // namespace

void typeKeys(Display* d, const std::vector<KeyAction>& actions) {
    Typist typist(d);
    try {
        typist.type(actions);
    } catch (const std::bad_alloc&) {
        // Fall through: the held keys are let go below all the same.
    }
    typist.finish();
}

void tapKeysym(Display* d, unsigned long keysym) {
    Keyboard keyboard(d);
    if (auto placement = keyboard.find(keysym)) {
        XTestFakeKeyEvent(d, placement->code, True, CurrentTime);
        XTestFakeKeyEvent(d, placement->code, False, CurrentTime);
    }
}

}  // namespace orvoca::control

// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/x11/key_typer.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <unordered_set>

#include "automation/keysyms.h"
#include "automation/x11/keyboard_map.h"
#include "automation/x11/user_modifiers.h"
#include "automation/x11/x_connection.h"

namespace orvoca::automation {
namespace {

// A {…DOWN} without its {…UP} lets go after this long: a stuck modifier never outlives a
// batch by much (a Ctrl+click batch takes a fraction of it).
constexpr auto kHeldLimit = std::chrono::seconds(5);
// Lent keycodes go back once nothing was typed on them for this long; until then clients that
// are slow to handle their key events still find the lent keysyms.
constexpr auto kLentRest = std::chrono::seconds(2);

// The keysym an action presses, if it presses one.
KeySym keysymOf(const KeyAction& action) {
    return action.kind == KeyAction::Kind::TypeCharacter ? characterKeySym(action.character)
                                                         : namedKeySym(action.key);
}

bool isHeld(const KeyState& state, KeyCode code) {
    return std::find(state.held.begin(), state.held.end(), code) != state.held.end();
}

void press(Display* d, KeyState& state, KeyCode code) {
    if (isHeld(state, code)) return;
    if (state.held.empty()) state.heldSince = Clock::now();
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    state.held.push_back(code);
}

void release(Display* d, KeyState& state, KeyCode code) {
    auto it = std::find(state.held.begin(), state.held.end(), code);
    if (it == state.held.end()) return;
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    state.held.erase(it);
}

void releaseHeld(Display* d, KeyState& state) {
    while (!state.held.empty()) release(d, state, state.held.back());
}

class Typist {
public:
    Typist(Display* d, KeyState& state) : display_(d), state_(state), keyboard_(d, state) {
        XkbStateRec xkbState{};
        if (XkbGetState(d, XkbUseCoreKbd, &xkbState) == Success)
            capsWasOn_ = (xkbState.locked_mods & LockMask) != 0;
        // Caps Lock would turn typed letters into capitals; it is off while typing.
        if (capsWasOn_) XkbLockModifiers(d, XkbUseCoreKbd, LockMask, 0);
    }

    void type(const std::vector<KeyAction>& actions) {
        for (std::size_t begin = 0; begin < actions.size() && !connectionBroken();) {
            std::unordered_set<KeySym> lentUsed;
            const std::size_t end = lendForBatch(actions, begin, lentUsed);
            for (std::size_t i = begin; i < end; ++i) perform(actions[i]);
            keyboard_.touch(lentUsed);
            begin = end;
        }
    }

    // Presses again what the user held and sets Caps Lock to where the typed keys leave it:
    // its first state, toggled by each Caps Lock key typed.
    void finish() {
        userModifiers_.restore();
        if (capsWasOn_ != (capsPresses_ % 2 == 1))
            XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, LockMask);
    }

private:
    // Lends keycodes to the keysyms off the map from action begin on, for as many actions as the
    // room for lending covers; gives the end of that batch and the lent keysyms it uses.
    std::size_t lendForBatch(const std::vector<KeyAction>& actions, std::size_t begin,
                             std::unordered_set<KeySym>& lentUsed) {
        std::vector<KeySym> missing;
        std::size_t end = begin;
        for (; end < actions.size(); ++end) {
            const KeySym keysym = keysymOf(actions[end]);
            if (lentUsed.count(keysym) != 0) continue;
            const bool lent = keyboard_.isLent(keysym);
            if (!lent && keyboard_.isPlaced(keysym)) continue;  // on the map itself
            // Without room for lending such keys type nothing; the batch is the whole rest.
            if (keyboard_.lendingRoom() == 0) continue;
            if (lentUsed.size() == keyboard_.lendingRoom()) break;
            if (!lent) missing.push_back(keysym);
            lentUsed.insert(keysym);
        }
        keyboard_.lend(missing, lentUsed);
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
                if (auto placement = keyboard_.find(keysym))
                    press(display_, state_, placement->code);
                break;
            case KeyAction::Kind::Release:
                if (auto placement = keyboard_.find(keysym))
                    release(display_, state_, placement->code);
                break;
        }
    }

    void tap(KeySym keysym, unsigned modifiers) {
        const auto placement = keyboard_.find(keysym);
        if (!placement) return;
        std::vector<KeyCode> pressedNow;
        const auto hold = [&](KeySym modifier) {
            const auto m = keyboard_.find(modifier);
            if (m && !isHeld(state_, m->code) &&
                std::find(pressedNow.begin(), pressedNow.end(), m->code) == pressedNow.end()) {
                XTestFakeKeyEvent(display_, m->code, True, CurrentTime);
                pressedNow.push_back(m->code);
            }
        };
        if (modifiers & kCtrl) hold(XK_Control_L);
        if (modifiers & kAlt) hold(XK_Alt_L);
        if ((modifiers & kShift) || placement->shift) hold(XK_Shift_L);
        XTestFakeKeyEvent(display_, placement->code, True, CurrentTime);
        XTestFakeKeyEvent(display_, placement->code, False, CurrentTime);
        for (auto it = pressedNow.rbegin(); it != pressedNow.rend(); ++it)
            XTestFakeKeyEvent(display_, *it, False, CurrentTime);
    }

    Display* display_;
    KeyState& state_;
    KeyboardMap keyboard_;
    UserModifiers userModifiers_{display_, state_.held};
    bool capsWasOn_ = false;
    int capsPresses_ = 0;
};

}  // namespace

void typeKeys(Display* d, KeyState& state, const std::vector<KeyAction>& actions) {
    Typist typist(d, state);
    try {
        typist.type(actions);
    } catch (const std::bad_alloc&) {
        // Fall through: what the user held is pressed again all the same.
    }
    typist.finish();
}

void tapKeysym(Display* d, KeyState& state, unsigned long keysym) {
    KeyboardMap keyboard(d, state);
    if (auto placement = keyboard.find(keysym)) {
        XTestFakeKeyEvent(d, placement->code, True, CurrentTime);
        XTestFakeKeyEvent(d, placement->code, False, CurrentTime);
    }
}

namespace {

std::optional<Clock::time_point> lentRestedAt(const KeyState& state) {
    if (state.lent.empty()) return std::nullopt;
    const auto newest =
        std::max_element(state.lent.begin(), state.lent.end(),
                         [](const LentKey& a, const LentKey& b) { return a.lastUse < b.lastUse; });
    return newest->lastUse + kLentRest;
}

}  // namespace

std::optional<Clock::time_point> nextTidy(const KeyState& state) {
    auto next = lentRestedAt(state);
    if (!state.held.empty()) {
        const auto limit = state.heldSince + kHeldLimit;
        next = next ? std::min(*next, limit) : limit;
    }
    return next;
}

void tidyKeys(Display* d, KeyState& state, Clock::time_point now) {
    if (!state.held.empty() && now >= state.heldSince + kHeldLimit) releaseHeld(d, state);
    if (const auto rested = lentRestedAt(state); rested && now >= *rested) {
        KeyboardMap keyboard(d, state);
        keyboard.giveBack();
    }
}

void releaseKeys(Display* d, KeyState& state) {
    releaseHeld(d, state);
    KeyboardMap keyboard(d, state);
    keyboard.giveBack();
}

}  // namespace orvoca::automation

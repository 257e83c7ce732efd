#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run_with_compositor.sh COMPOSITOR COMMAND...: runs COMMAND against a private headless Wayland
# compositor, started here and stopped when the command ends. COMMAND gets WAYLAND_DISPLAY (an
# absolute socket path), ORVOCA_TEST_COMPOSITOR and what the compositor adds (SWAYSOCK for sway);
# DISPLAY is unset, so nothing reaches an X server by mistake. Exits 77 (skipped) when the
# compositor is not installed. Each compositor has a start_NAME function below that starts it in
# the background, sets compositor_pid and exports what its clients need once it accepts them.
set -uo pipefail

compositor=${1:?compositor}
shift

work=$(mktemp -d)
chmod 0711 "$work"
compositor_pid=""
cleanup() {
    [ -n "$compositor_pid" ] && kill "$compositor_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Waits, polling briefly, until the command succeeds; fails after about ten seconds.
wait_until() {
    for _ in $(seq 1 500); do
        "$@" && return 0
        sleep 0.02
    done
    return 1
}

# Compositors that refuse to run as root (sway) run as this user, created when missing; root
# clients may use its sockets all the same.
compositor_user=orvoca-wayland
ensure_compositor_user() {
    id -u "$compositor_user" >/dev/null 2>&1 && return 0
    (
        flock 9
        id -u "$compositor_user" >/dev/null 2>&1 ||
            useradd --system --no-create-home --shell /usr/sbin/nologin "$compositor_user"
    ) 9>/tmp/orvoca-wayland-user.lock
}

# A runtime folder of the compositor's own, and the command that runs a program as its user.
runtime="$work/runtime"
as_compositor_user=()
prepare_runtime() {
    mkdir -m 0700 "$runtime"
    if [ "$(id -u)" -eq 0 ]; then
        ensure_compositor_user || return 1
        chown "$compositor_user:" "$runtime"
        as_compositor_user=(setpriv --reuid "$compositor_user" --regid "$compositor_user" --clear-groups)
    fi
}

start_sway() {
    command -v sway >/dev/null || return 77
    prepare_runtime || return 1
    # No bar, no key bindings, no borders: the tests' keys and clicks reach the client as sent.
    cat >"$work/sway.config" <<'CONFIG'
xwayland disable
output HEADLESS-1 resolution 1280x800 position 0 0
default_border none
default_floating_border none
focus_follows_mouse no
CONFIG
    chmod 0644 "$work/sway.config"
    "${as_compositor_user[@]}" env -i PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$runtime" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$work/sway.config" >"$work/compositor.log" 2>&1 &
    compositor_pid=$!
    sway_ready() {
        local ipc display
        ipc=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -n1)
        display=$(ls "$runtime"/wayland-? 2>/dev/null | head -n1)
        [ -n "$ipc" ] && [ -S "$display" ] && swaymsg -s "$ipc" -t get_outputs >/dev/null 2>&1 &&
            export SWAYSOCK="$ipc" WAYLAND_DISPLAY="$display"
    }
    wait_until sway_ready
}

"start_$compositor"
started=$?
if [ "$started" -eq 77 ]; then
    echo "$compositor is not installed: skipped" >&2
    exit 77
fi
if [ "$started" -ne 0 ]; then
    echo "$compositor did not start:" >&2
    cat "$work/compositor.log" >&2
    exit 1
fi

export ORVOCA_TEST_COMPOSITOR="$compositor"
unset DISPLAY
# The clients' own runtime folder (Qt insists on one it owns).
mkdir -m 0700 "$work/client-runtime"
export XDG_RUNTIME_DIR="$work/client-runtime"
"$@"
status=$?
if [ "$status" -ne 0 ]; then
    echo "--- $compositor log:" >&2
    tail -n 40 "$work/compositor.log" >&2
fi
exit "$status"

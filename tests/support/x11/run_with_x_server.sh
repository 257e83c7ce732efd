#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a private X server with a window manager, started here and stopped when
# the command ends. Xvfb picks a free display itself (-displayfd) and reports it only once it
# accepts connections, so parallel runs never share or race for a display.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../private_servers.sh"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
stop_at_exit $!
display_reported() { grep -qs . "$work/display" && [ "$(tail -c1 "$work/display" | od -An -c | tr -d ' ')" = '\n' ]; }
if ! wait_until display_reported; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
# Run from a Wayland session, the automation library would take the compositor's route.
unset WAYLAND_DISPLAY

# No key or mouse bindings: the window manager must not take the keys the tests type
# (its default Windows+D would show the desktop).
mkdir -p "$work/openbox"
cat >"$work/openbox/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard/>
  <mouse/>
</openbox_config>
XML
XDG_CACHE_HOME="$work" XDG_CONFIG_HOME="$work" openbox --sm-disable >"$work/wm.log" 2>&1 &
stop_at_exit $!
# The window manager announces itself early; the work area appears once it has set up the
# screen and goes on to handle windows.
wm_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" &&
        xprop -root _NET_WORKAREA 2>/dev/null | grep -q "="
}
if ! wait_until wm_ready; then
    echo "openbox did not start:" >&2
    cat "$work/wm.log" >&2
    exit 1
fi

"$@"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run_with_compositor.sh COMPOSITOR COMMAND...: runs COMMAND against a private headless Wayland
# compositor, started here and stopped when the command ends. COMMAND gets WAYLAND_DISPLAY (an
# absolute socket path), ORVOCA_TEST_COMPOSITOR, the compositor's session bus and what the
# compositor adds (SWAYSOCK for sway, DISPLAY of the XWayland of kwin and gnome_xwayland);
# DISPLAY is unset otherwise, so nothing reaches an X server by mistake. Exits 77 (skipped) when
# the compositor is not installed. Each compositor has a start_NAME function below that starts it
# in the background, hands its process id and those of what runs beside it (buses, PipeWire) to
# stop_at_exit and exports what its clients need once it accepts them; it is given COMMAND (kwin
# lets that program, and those ORVOCA_KWIN_TRUSTED names, use its restricted interfaces).
set -uo pipefail

compositor=${1:?compositor}
shift

source "$(dirname "${BASH_SOURCE[0]}")/../private_servers.sh"
chmod 0711 "$work"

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
    start_shared_session_bus || return 1
    # No key bindings, no borders: the tests' keys and clicks reach the client as sent. The bar
    # hosts the tray; above the windows it takes no room and no clicks.
    cat >"$work/sway.config" <<'CONFIG'
xwayland disable
output HEADLESS-1 resolution 1280x800 position 0 0
default_border none
default_floating_border none
focus_follows_mouse no
bar {
    mode overlay
    tray_output *
}
CONFIG
    chmod 0644 "$work/sway.config"
    "${as_compositor_user[@]}" env -i PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$runtime" \
        DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$work/sway.config" >"$work/compositor.log" 2>&1 &
    stop_at_exit $!
    sway_ready() {
        local ipc display
        ipc=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -n1)
        display=$(ls "$runtime"/wayland-? 2>/dev/null | head -n1)
        [ -n "$ipc" ] && [ -S "$display" ] && swaymsg -s "$ipc" -t get_outputs >/dev/null 2>&1 &&
            export SWAYSOCK="$ipc" WAYLAND_DISPLAY="$display"
    }
    wait_until sway_ready
}

# The compositors that run as root (kwin, mutter, gnome-shell) get folders of their own, so that
# nothing of the user's (settings, caches, extensions) changes what they do.
source_dir=$(cd "$(dirname "$0")/../../.." && pwd)
compositor_env=(
    env HOME="$work/home" XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$work/config"
    XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
)
prepare_root_runtime() {
    mkdir -m 0700 "$runtime" && mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache"
}

# A session bus of the compositor's own; what it starts on demand (dconf) gets the same folders.
start_session_bus() {
    "${compositor_env[@]}" dbus-daemon --session --nofork \
        --address="unix:path=$work/session-bus" >"$work/session-bus.log" 2>&1 &
    stop_at_exit $!
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/session-bus"
    wait_until test -S "$work/session-bus"
}

# A bus daemon of the given type on $work/NAME, open to every user and name.
start_open_bus() {  # NAME TYPE
    cat >"$work/$1.conf" <<CONFIG
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>$2</type>
  <listen>unix:path=$work/$1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONFIG
    dbus-daemon --config-file="$work/$1.conf" --nofork >"$work/$1.log" 2>&1 &
    stop_at_exit $!
    wait_until test -S "$work/$1"
}

# A session bus that the compositor's user and root's clients share (sway's bar hosts the tray
# on it).
start_shared_session_bus() {
    start_open_bus session-bus session &&
        export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/session-bus"
}

# gnome-shell asks the system bus for accounts, power and network; a private one answers that
# nobody offers them.
start_system_bus() {
    start_open_bus system-bus system &&
        compositor_env+=(DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/system-bus")
}

# mutter moves the pointer only within a screen cast stream, which PipeWire carries.
start_pipewire() {
    "${compositor_env[@]}" pipewire >"$work/pipewire.log" 2>&1 &
    stop_at_exit $!
    wait_until test -S "$runtime/pipewire-0"
}

start_kwin() {
    command -v kwin_wayland >/dev/null || return 77
    prepare_root_runtime || return 1
    start_session_bus || return 1
    # KWin offers its fake input and window management only to a program that a desktop file
    # names by its path: the command and the programs ORVOCA_KWIN_TRUSTED lists (colons
    # between). The cache it builds of them starts empty.
    mkdir -p "$work/data/applications"
    local trusted=() number=0 program
    IFS=: read -r -a trusted <<<"${ORVOCA_KWIN_TRUSTED:-}"
    for program in "$1" "${trusted[@]}"; do
        [ -n "$program" ] || continue
        number=$((number + 1))
        cat >"$work/data/applications/orvoca-test-$number.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Orvoca test $number
Exec=$(readlink -m "$program")
NoDisplay=true
X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,org_kde_plasma_window_management
ENTRY
    done
    # Debian's kwin_wayland carries a file capability that these machines refuse to run; a
    # plain copy runs, if it keeps its name.
    mkdir "$work/kwin" && cp "$(command -v kwin_wayland)" "$work/kwin/kwin_wayland" || return 1
    # With XWayland, as a Plasma session has it. KWin tells its display only to the programs it
    # starts: this one writes it down.
    local tell="$work/kwin/tell-display"
    printf '#!/bin/sh\nprintf %%s "$DISPLAY" >%s.new && mv %s.new %s\n' \
        "$work/kwin/display" "$work/kwin/display" "$work/kwin/display" >"$tell"
    chmod +x "$tell"
    "${compositor_env[@]}" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
        "$work/kwin/kwin_wayland" --virtual --width 1280 --height 800 --socket wayland-kwin \
        --xwayland "$tell" >"$work/compositor.log" 2>&1 &
    stop_at_exit $!
    wait_until test -S "$runtime/wayland-kwin" && export WAYLAND_DISPLAY="$runtime/wayland-kwin" &&
        wait_until test -s "$work/kwin/display" && xwayland_display=$(cat "$work/kwin/display")
}

# mutter alone: keys and clicks through its remote desktop, but no shell to tell its windows.
start_mutter() {
    command -v mutter >/dev/null && command -v pipewire >/dev/null || return 77
    prepare_root_runtime && start_session_bus && start_pipewire || return 1
    # No "not responding" dialog for a test client slow to answer pings on a loaded machine.
    "${compositor_env[@]}" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
        gsettings set org.gnome.mutter check-alive-timeout 0 || return 1
    "${compositor_env[@]}" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
        mutter --headless --wayland --no-x11 --wayland-display=wayland-mutter \
        --virtual-monitor 1280x800 >"$work/compositor.log" 2>&1 &
    stop_at_exit $!
    mutter_ready() {
        [ -S "$runtime/wayland-mutter" ] &&
            gdbus introspect --session --dest org.gnome.Mutter.RemoteDesktop \
                --object-path /org/gnome/Mutter/RemoteDesktop >/dev/null 2>&1
    }
    wait_until mutter_ready && export WAYLAND_DISPLAY="$runtime/wayland-mutter"
}

# GNOME Shell with our extension windows@orvoca turned on. It starts in the overview, which a
# test leaves with Escape. X11 programs have no XWayland here; start_gnome_xwayland gives them
# one, as a GNOME session has.
start_gnome() {
    start_gnome_shell --no-x11
}

start_gnome_xwayland() {
    start_gnome_shell || return
    # mutter tells its display only in its log, and lets in who has its key.
    gnome_display() {
        xwayland_display=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$work/compositor.log")
        local key
        key=$(ls "$runtime"/.mutter-Xwaylandauth.* 2>/dev/null | head -n1)
        [ -n "$xwayland_display" ] && [ -n "$key" ] && export XAUTHORITY="$key"
    }
    wait_until gnome_display
}

# Ours, and the tray (StatusNotifierItem host) Ubuntu's GNOME has, where it is installed.
gnome_extensions() {
    local tray=ubuntu-appindicators@ubuntu.com
    if [ -d "/usr/share/gnome-shell/extensions/$tray" ]; then
        echo "['windows@orvoca', '$tray']"
    else
        echo "['windows@orvoca']"
    fi
}

start_gnome_shell() {
    command -v gnome-shell >/dev/null && command -v pipewire >/dev/null || return 77
    prepare_root_runtime && start_session_bus && start_system_bus && start_pipewire || return 1
    mkdir -p "$work/data/gnome-shell/extensions"
    cp -r "$source_dir/packaging/gnome-shell/windows@orvoca" "$work/data/gnome-shell/extensions/"
    "${compositor_env[@]}" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
        gsettings set org.gnome.shell enabled-extensions "$(gnome_extensions)" || return 1
    # A window that opens or changes state is animated; clicks during that may miss it.
    "${compositor_env[@]}" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
        gsettings set org.gnome.desktop.interface enable-animations false || return 1
    # A test client slow to answer the shell's pings on a loaded machine would get a "not
    # responding" dialog, which takes the keyboard.
    "${compositor_env[@]}" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
        gsettings set org.gnome.mutter check-alive-timeout 0 || return 1
    "${compositor_env[@]}" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
        gnome-shell --headless --wayland "$@" --wayland-display=wayland-gnome \
        --virtual-monitor 1280x800 >"$work/compositor.log" 2>&1 &
    stop_at_exit $!
    shell_ready() {
        [ -S "$runtime/wayland-gnome" ] &&
            gdbus call --session --dest org.gnome.Shell --object-path /org/orvoca/Windows \
                --method org.orvoca.Windows.Active >/dev/null 2>&1
    }
    wait_until shell_ready && export WAYLAND_DISPLAY="$runtime/wayland-gnome" || return 1
    # As a GNOME session gives its programs: its desktop's name and its settings (gsettings and
    # gnome-extensions read them where the shell keeps them).
    export XDG_CURRENT_DESKTOP=GNOME XDG_CONFIG_HOME="$work/config"
}

"start_$compositor" "$@"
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
if [ -n "${xwayland_display:-}" ]; then export DISPLAY="$xwayland_display"; else unset DISPLAY; fi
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

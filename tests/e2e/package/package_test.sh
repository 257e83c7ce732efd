#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user meets it: built with CPack from this build tree, unpacked into a
# temporary root, voicecontrol started from there on the X server of run_with_x_server.sh with a
# new home. The defaults must appear in the user's data folder, the user's own data must survive
# unpacking the package again over the first, and the menu entries must validate.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
wait_until() {  # about 30 seconds
    for _ in $(seq 1 300); do "$@" && return 0; sleep 0.1; done
    return 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
debs=("$work"/pkg/orvoca_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single orvoca_*_amd64.deb: ${debs[*]}"
deb=${debs[0]}

# What the programs load or start by name at run time is in the dependencies.
depends=$(dpkg-deb -f "$deb" Depends)
for package in pocketsphinx-en-us espeak-ng-data qt6-qpa-plugins libqt6core6 libsqlite3-0; do
    grep -q "\b$package\b" <<<"$depends" || fail "Depends lacks $package: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
lib="$root/usr/lib/orvoca"
for file in voicecontrol schemetool libcontrol.so liborvoca-speech.so liborvoca-recorder.so \
    system-install help/help.htm \
    fangan/0/常用命令.fga fangan/1/desktop.fga; do
    [ -f "$lib/$file" ] || fail "missing /usr/lib/orvoca/$file"
done
[ "$(readlink "$root/usr/bin/voicecontrol")" = "../lib/orvoca/voicecontrol" ] ||
    fail "no voicecontrol launcher on PATH"
[ -f "$root/usr/share/doc/orvoca/copyright" ] || fail "no copyright file"
for size in 16 22 24 32 48 64 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/orvoca.png"
    [ -s "$icon" ] || fail "missing icon $size"
    file "$icon" | grep -q "PNG image data, $size x $size" || fail "icon $size: $(file "$icon")"
done
[ -s "$root/usr/share/icons/hicolor/scalable/apps/orvoca.svg" ] || fail "missing scalable icon"
entry="$root/usr/share/applications/orvoca-voicecontrol.desktop"
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop entries"
grep -qx "Name=Orvoca 语音控制" "$entry" || fail "menu name"
grep -qx "Icon=orvoca" "$entry" || fail "menu icon"

# A new user on a desktop; the program folder cannot be written (root writes anyway, and the
# system-install mark sends it to its own folder all the same).
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
unset XDG_DATA_HOME ORVOCA_TEXT_RECOGNIZER_CHANNEL
export QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_CONFIG_HOME/Tavro软件系列" && mkdir -m 700 "$XDG_RUNTIME_DIR"
printf '[General]\nrecognizer=text\nload=中文:常用命令\nstart=假\nxiangdao=假\n' \
    >"$XDG_CONFIG_HOME/Tavro软件系列/Orvoca.ini"
data="$HOME/.local/share/Orvoca"

main_window_shown() { xdotool search --name '^Orvoca V5\.5$' >/dev/null 2>&1; }
run_voicecontrol() {
    chmod -R a-w "$lib"
    "$root/usr/bin/voicecontrol" >"$work/voicecontrol.log" 2>&1 &
    program_pid=$!
    wait_until main_window_shown || { cat "$work/voicecontrol.log" >&2; fail "no main window"; }
    kill -0 "$program_pid" || fail "voicecontrol ended"
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
    wait_until bash -c '! xdotool search --name "^Orvoca V5\.5$" >/dev/null 2>&1' ||
        fail "the main window stayed"
}

touch "$work/before-start"
run_voicecontrol
for file in fangan/0/常用命令.fga fangan/1/desktop.fga bat/保存关闭; do
    [ -f "$data/$file" ] || fail "the default $file is not in the user's data folder"
done
[ -z "$(find "$lib" -newer "$work/before-start")" ] || fail "the program folder was written"

# The scheme editor's menu entry opens the user's copy of the Chinese default scheme.
editor_entry="$root/usr/share/applications/orvoca-schemeeditor.desktop"
if [ -x "$lib/schemeeditor" ]; then
    [ -f "$editor_entry" ] || fail "no menu entry for schemeeditor"
    grep -qx "Exec=schemeeditor 0 常用命令" "$editor_entry" || fail "schemeeditor's Exec"
    "$root/usr/bin/schemeeditor" 0 常用命令 >"$work/schemeeditor.log" 2>&1 &
    program_pid=$!
    editor_shown() { xdotool search --name '^当前方案为：常用命令$' >/dev/null 2>&1; }
    wait_until editor_shown || { cat "$work/schemeeditor.log" >&2; fail "no scheme editor window"; }
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
fi

# The user's own data: a new scheme and a changed default scheme.
"$root/usr/bin/schemetool" create 0 我的方案 >/dev/null || fail "schemetool create"
[ -f "$data/fangan/0/我的方案.fga" ] || fail "the new scheme is not in the user's data folder"
sqlite3 "$data/fangan/0/常用命令.fga" "INSERT INTO entries VALUES ('我的短语', 'key_a')"

# The package again over the first, as an upgrade or a reinstall would.
chmod -R u+w "$root"
dpkg-deb -x "$deb" "$root"
run_voicecontrol
listed=$("$root/usr/bin/schemetool" list 0)
grep -qx "我的方案" <<<"$listed" || fail "the user's scheme is gone: $listed"
"$root/usr/bin/schemetool" show 0 常用命令 | grep -q "我的短语" ||
    fail "the user's change to a default scheme was overwritten"
# Without the mark, as a user who cannot write the program folder (only when this runs as root
# and can become another user): the folder's mode alone sends the data to the user's folder.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    chmod -R u+w "$lib" && rm "$lib/system-install" && chmod -R a-w "$lib"
    other="$work/other"
    mkdir -p "$other/home/.config" && mkdir -m 700 "$other/run" && chmod 755 "$work" "$other"
    cp -r "$XDG_CONFIG_HOME/Tavro软件系列" "$other/home/.config/"
    chown -R 65534:65534 "$other"
    setpriv --reuid=65534 --regid=65534 --clear-groups \
        env HOME="$other/home" XDG_RUNTIME_DIR="$other/run" XDG_CONFIG_HOME="$other/home/.config" \
        "$root/usr/bin/voicecontrol" >"$work/other.log" 2>&1 &
    program_pid=$!
    wait_until main_window_shown || { cat "$work/other.log" >&2; fail "no main window for the user"; }
    if [ ! -f "$other/home/.local/share/Orvoca/fangan/0/常用命令.fga" ]; then
        find "$other" >&2
        cat "$work/other.log" >&2
        fail "a read-only program folder did not send the data to the user's folder"
    fi
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
fi
echo "package test passed: $(basename "$deb")"

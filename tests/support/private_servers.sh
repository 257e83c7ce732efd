# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run a command beside servers of their own (X server, compositor,
# sound server): a scratch folder $work, and stop_at_exit PID for each server started. When the
# script exits, the servers are stopped, the last started first, and the folder goes.

work=$(mktemp -d)
server_pids=()
stop_at_exit() { server_pids+=("$1"); }
stop_servers() {
    local i
    for ((i = ${#server_pids[@]} - 1; i >= 0; i--)); do kill "${server_pids[i]}" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap stop_servers EXIT

# Waits, polling briefly, until the command succeeds; fails after about ten seconds.
wait_until() {
    for _ in $(seq 1 500); do
        "$@" && return 0
        sleep 0.02
    done
    return 1
}

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command beside a private PulseAudio server, started here and stopped when the command
# ends. Its one input device, "OrvocaTestMicrophone", plays whatever is written to the named
# pipe $ORVOCA_TEST_MICROPHONE_PIPE (16 kHz mono 16-bit); $ORVOCA_TEST_MICROPHONE_MODULE holds the
# module arguments, so a test can unload the device and load it again. Its one output device,
# "orvoca_test_speaker", plays into nothing; its monitor source hears what was played.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../../support/private_servers.sh"

export ORVOCA_TEST_MICROPHONE_PIPE="$work/microphone"
export ORVOCA_TEST_MICROPHONE_MODULE="source_name=orvoca_test_microphone file=$ORVOCA_TEST_MICROPHONE_PIPE format=s16le rate=16000 channels=1 source_properties=device.description=OrvocaTestMicrophone"
cat >"$work/server.pa" <<PA
load-module module-native-protocol-unix socket=$work/native auth-anonymous=1
load-module module-pipe-source $ORVOCA_TEST_MICROPHONE_MODULE
load-module module-null-sink sink_name=orvoca_test_speaker sink_properties=device.description=OrvocaTestSpeaker
set-default-sink orvoca_test_speaker
PA
mkdir -p "$work/home"
HOME="$work/home" PULSE_RUNTIME_PATH="$work/runtime" PULSE_STATE_PATH="$work/state" \
    pulseaudio -n -F "$work/server.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --disable-shm=yes --log-target=stderr 2>"$work/server.log" &
stop_at_exit $!
export PULSE_SERVER="unix:$work/native"

sound_server_ready() { pactl list short sinks 2>/dev/null | grep -q orvoca_test_speaker; }
if ! wait_until sound_server_ready; then
    echo "PulseAudio did not start:" >&2
    cat "$work/server.log" >&2
    exit 1
fi

"$@"

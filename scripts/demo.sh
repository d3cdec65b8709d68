#!/usr/bin/env bash
# Sets up, builds the Audio Unit deliverable and the stand-in host, renders the built-in test
# signal through the deliverable into out/orvanel-au.wav and prints what the deliverable
# publishes, then opens its editor headlessly, turns "Wet" by a drag and writes the window to
# out/orvanel-editor-au.png. Does the same with the AAX deliverable into out/orvanel-aax.wav and
# out/orvanel-editor-aax.png; the two windows come out alike.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=build/demo
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target orvanel_au orvanel_aax tvx-host

bundle="$build/bundles/Orvanel_AU.component"
host="$build/platform/host/tvx-host"
mkdir -p out
"$host" render "$bundle" out/orvanel-au.wav
echo
"$host" info "$bundle"
echo
# The knob "Wet" is at (654, 262), 72 pixels square; an upward drag turns it up.
"$host" editor "$bundle" --do "open; tick 4; drag 690 298 690 258 8; tick 4; get Wet" \
    --png out/orvanel-editor-au.png
echo "wrote out/orvanel-editor-au.png"

aax="$build/bundles/Orvanel.aaxplugin"
echo
"$host" render "$aax" out/orvanel-aax.wav
echo
"$host" info "$aax"
echo
"$host" editor "$aax" --do "open; tick 4; drag 690 298 690 258 8; tick 4; get Wet" \
    --png out/orvanel-editor-aax.png
echo "wrote out/orvanel-editor-aax.png"

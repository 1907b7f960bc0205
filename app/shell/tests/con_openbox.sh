#!/usr/bin/env bash
# Runs a GUI test program on a private X server under the openbox window
# manager, so that the window manager's frame is real. Exits 77 (skipped)
# when Xvfb or openbox is not installed.
set -u
if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
  echo "Xvfb or openbox not installed: skipped"
  exit 77
fi

tmp=$(mktemp -d)
pids=()
fin() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap fin EXIT

# a free display, chosen by the server itself
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
pids+=($!)
for _ in $(seq 200); do [ -s "$tmp/display" ] && break; sleep 0.05; done
if [ ! -s "$tmp/display" ]; then
  echo "Xvfb did not start:"; cat "$tmp/xvfb.log"
  exit 1
fi
export DISPLAY=":$(head -n1 "$tmp/display")"

HOME="$tmp" openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
pids+=($!)
# openbox is ready once it has announced itself on the root window
for _ in $(seq 200); do
  if command -v xprop >/dev/null; then
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  fi
  sleep 0.05
done

# No session bus, as for the offscreen tests: with none named, Qt's D-Bus
# thread has libdbus try to launch one for the private display, and the read
# buffer of that attempt is never freed, which the sanitizer build reports at
# exit as a leak.
DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/no-bus" QT_QPA_PLATFORM=xcb "$@"

#!/usr/bin/env bash
# The demo: packs a small sample with the library, then opens it in TAVNIX's
# contents window. Without a display it runs under Xvfb and saves a screenshot.
set -euo pipefail
bin=$1
work=$(mktemp -d /tmp/tavnix-demo.XXXXXX)
sample=$work/sample
mkdir -p "$sample/docs"
printf 'TAVNIX のデモです。\n' > "$sample/readme.txt"
printf 'こんにちは、LHA!\n' > "$sample/docs/日本語.txt"
seq 1 2000 > "$sample/docs/numbers.txt"
archive=$work/sample.lzh
if "$bin/unlha" A "$archive" "$sample/readme.txt" "$sample/docs" >/dev/null 2>&1; then
  echo "packed $archive"
elif command -v jlha >/dev/null; then
  (cd "$sample" && jlha a "$archive" readme.txt docs >/dev/null)
  echo "packed $archive with jlha (the library cannot pack yet)"
fi
"$bin/unlha" L "$archive" || true

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/tavnix" L "$archive"
fi
shot=$work/contents-window.png
xvfb-run -a -s "-screen 0 640x480x24" bash -c '
  "$1/tavnix" L "$2" & pid=$!
  for i in $(seq 1 50); do
    win=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -n1) && [ -n "$win" ] && break
    sleep 0.2
  done
  sleep 1
  import -window root "$3"
  kill $pid' _ "$bin" "$archive" "$shot"
echo "screenshot: $shot"

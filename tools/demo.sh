#!/usr/bin/env bash
# The demo: packs a small sample, lists it, and opens it in TAVNIX's contents
# window. Without a display the window opens on a virtual one (Xvfb) and the
# demo saves a screenshot of it, whose path it prints.
#
#   tools/demo.sh BIN [--save-screenshot]
#
# BIN is the folder with tavnix, unlha and libunlha32.so (build/bin).
# --save-screenshot also copies the screenshot to docs/contents-window.png.
set -euo pipefail

usage() { echo "usage: $0 BIN [--save-screenshot]" >&2; exit 2; }
[ $# -ge 1 ] || usage
bin=$(cd "$1" && pwd)
shift
save=no
for arg in "$@"; do
  case "$arg" in
    --save-screenshot) save=yes ;;
    *) usage ;;
  esac
done
repo=$(cd "$(dirname "$0")/.." && pwd)
for program in tavnix unlha; do
  [ -x "$bin/$program" ] || { echo "demo: $bin/$program is missing; build first (./run build)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/tavnix-demo.XXXXXX)
echo "working in $work"

# The sample: a few small files, one with a Japanese name, in a folder.
sample=$work/sample
mkdir -p "$sample/docs"
printf 'TAVNIX のデモです。\n書庫の中身を選んで「解凍」を押すと、書庫と同じフォルダーに取り出します。\n' > "$sample/readme.txt"
printf 'こんにちは、LHA!\n' > "$sample/docs/日本語.txt"
seq 1 2000 > "$sample/docs/numbers.txt"
cp "$repo/resources/icon/tavnix_icon.txt" "$sample/docs/"
members=(readme.txt docs)

# Packed with the library itself; where its add command is not there yet,
# with jlha, in a Japanese locale so that the names go in as Shift-JIS.
archive=$work/sample.lzh
if (cd "$sample" && "$bin/unlha" A "$archive" "${members[@]}") >"$work/pack.log" 2>&1; then
  echo "packed $archive with unlha"
elif command -v jlha >/dev/null; then
  rm -f "$archive"
  (cd "$sample" && LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 jlha a "$archive" "${members[@]}") >/dev/null
  echo "packed $archive with jlha (unlha A: $(head -n1 "$work/pack.log"))"
else
  cat "$work/pack.log" >&2
  echo "demo: cannot pack the sample: unlha A failed and jlha is not installed" >&2
  exit 1
fi
"$bin/unlha" L "$archive"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "$save" = no ]; then
  echo "opening the contents window: $bin/tavnix L $archive"
  exec "$bin/tavnix" L "$archive"
fi

# No display, or a screenshot to keep: the window opens on Xvfb, under a
# window manager where one is installed (it draws the frame and the title),
# and is photographed in its frame.
for tool in xvfb-run xdotool xwininfo import; do
  command -v "$tool" >/dev/null || { echo "demo: $tool is missing for the screenshot (./run setup)" >&2; exit 1; }
done
shot=$work/contents-window.png
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
export TAVNIX_DEMO_BIN=$bin TAVNIX_DEMO_ARCHIVE=$archive TAVNIX_DEMO_SHOT=$shot
xvfb-run -a -s "-screen 0 800x600x24" bash -c '
  set -u
  wm=
  if command -v openbox >/dev/null; then
    openbox --sm-disable >/dev/null 2>&1 & wm=$!
    sleep 0.5
  fi
  "$TAVNIX_DEMO_BIN/tavnix" L "$TAVNIX_DEMO_ARCHIVE" & pid=$!
  win=
  for _ in $(seq 1 100); do
    win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  status=0
  if [ -z "$win" ]; then
    echo "demo: the contents window did not appear" >&2
    status=1
  else
    sleep 1
    # The window manager puts the window into a frame: photograph the
    # outermost window below the root, frame and title included.
    frame=$win
    root=$(xwininfo -root | sed -n "s/.*Window id: \(0x[0-9a-f]*\).*/\1/p")
    while parent=$(xwininfo -tree -id "$frame" | sed -n "s/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p") &&
          [ -n "$parent" ] && [ $((parent)) -ne $((root)) ]; do
      frame=$parent
    done
    import -window "$frame" "$TAVNIX_DEMO_SHOT"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  exit $status'
echo "screenshot: $shot"
if [ "$save" = yes ]; then
  mkdir -p "$repo/docs"
  cp "$shot" "$repo/docs/contents-window.png"
  echo "saved: $repo/docs/contents-window.png"
fi

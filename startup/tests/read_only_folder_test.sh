#!/usr/bin/env bash
# "Extract here" on an archive in a folder the user cannot write (a CD-ROM,
# a read-only share), run by an ordinary user as the file manager runs it:
# without a display `tavnix E` says why and fails; with one (Xvfb, openbox,
# real keys) it asks for a folder, starting in the user's home, and
# extracts there.
#   read_only_folder_test.sh BIN_DIR
# Needs root to make the user; skips (77) otherwise.
set -euo pipefail
BIN=${1:?usage: read_only_folder_test.sh BIN_DIR}
# shellcheck source=../../unlha32/test_support/ordinary_user.sh
. "$(dirname "$0")/../../unlha32/test_support/ordinary_user.sh"
require_ordinary_user

WORK=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
mkdir "$WORK/bin"
cp "$BIN/tavnix" "$BIN/unlha" "$BIN/libunlha32.so.1" "$WORK/bin/"
[ -f "$BIN/libunlha32_ui.so" ] && cp "$BIN/libunlha32_ui.so" "$WORK/bin/"

# The archive in a folder that is the user's to read, not to write.
mkdir -p "$WORK/cdrom" "$WORK/in"
echo "a member" >"$WORK/in/member.txt"
"$WORK/bin/unlha" A "$WORK/cdrom/disc.lzh" "$WORK/in/member.txt" >/dev/null
chmod 755 "$WORK" "$WORK/bin" "$WORK/cdrom"
chmod 644 "$WORK/cdrom/disc.lzh"
home="$WORK/home"
mkdir "$home"
chown "$USER_NAME" "$home"

fail=0
check() {  # what, expected, actual
  if [ "$2" != "$3" ]; then echo "FAIL: $1: expected $2, got $3"; fail=1; else echo "ok: $1 ($3)"; fi
}
as_user() {
  runuser -u "$USER_NAME" -- env -u WAYLAND_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_RUNTIME_DIR="$home" LANG=C.UTF-8 "$@"
}

# No display: the reason, and a failure.
status=0
said=$(as_user env -u DISPLAY QT_QPA_PLATFORM=offscreen "$WORK/bin/tavnix" E "$WORK/cdrom/disc.lzh" 2>&1) || status=$?
check "without a display: a failure status" 1 "$status"
case "$said" in
  *"ファイルを作れません"*"画面が必要です"*) echo "ok: without a display: says why" ;;
  *) echo "FAIL: without a display: said: $said"; fail=1 ;;
esac

# A display and a window manager: the folder dialog, Return takes the home.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v openbox >/dev/null; then
  exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
  server=$!
  read -r number <&3
  export DISPLAY=":$number"
  openbox --sm-disable >/dev/null 2>&1 &
  for _ in $(seq 200); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.05; done
  as_user env -u QT_QPA_PLATFORM DISPLAY="$DISPLAY" "$WORK/bin/tavnix" E "$WORK/cdrom/disc.lzh" >"$WORK/out" 2>&1 &
  tavnix=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "展開先のフォルダー" | head -n1 || true)
  if [ -n "$window" ]; then
    echo "ok: the folder dialog appeared"
    xdotool windowfocus --sync "$window" key --clearmodifiers Return
  else
    echo "FAIL: no folder dialog appeared"; fail=1; kill "$tavnix" 2>/dev/null || true
  fi
  status=0
  wait "$tavnix" || status=$?
  check "with a display: success" 0 "$status"
  check "extracted into the chosen folder" "a member" "$(cat "$home/member.txt" 2>/dev/null || echo missing)"
  check "nothing beside the archive" "disc.lzh" "$(ls "$WORK/cdrom")"
else
  echo "no Xvfb, xdotool or openbox: the display half skipped"
fi
exit $fail

#!/usr/bin/env bash
# The real programs, run by an ordinary user (root hides permission faults):
# a folder entry does not change a folder of the user's that is there
# already, and the archive's modes come out less the user's umask.
#   ordinary_user_test.sh BIN_DIR
# Needs root to make the user; skips (77) otherwise.
set -euo pipefail
BIN=${1:?usage: ordinary_user_test.sh BIN_DIR}
# shellcheck source=../../unlha32/test_support/ordinary_user.sh
. "$(dirname "$0")/../../unlha32/test_support/ordinary_user.sh"
require_ordinary_user

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# The programs where the user can run them, beside their library.
mkdir "$WORK/bin"
cp "$BIN/unlha" "$BIN/libunlha32.so.1" "$WORK/bin/"
[ -f "$BIN/tavnix" ] && cp "$BIN/tavnix" "$WORK/bin/"
[ -f "$BIN/libunlha32_ui.so" ] && cp "$BIN/libunlha32_ui.so" "$WORK/bin/"

# An archive whose folder ".ssh" is open to everyone and whose file is too.
mkdir -p "$WORK/src/.ssh" "$WORK/src/open"
echo key >"$WORK/src/.ssh/other"
echo run >"$WORK/src/open/all.sh"
chmod 777 "$WORK/src/.ssh" "$WORK/src/open" "$WORK/src/open/all.sh"
touch -d 2020-01-01 "$WORK/src/.ssh"
archived=$(stat -c %Y "$WORK/src/.ssh")
"$WORK/bin/unlha" A "$WORK/a.lzh" "$WORK/src/.ssh" "$WORK/src/open" >/dev/null
chmod 755 "$WORK"
chmod 644 "$WORK/a.lzh"

fail=0
check() {  # what, expected, actual
  if [ "$2" != "$3" ]; then echo "FAIL: $1: expected $2, got $3"; fail=1; else echo "ok: $1 ($3)"; fi
}

for program in unlha tavnix; do
  [ -x "$WORK/bin/$program" ] || continue
  home="$WORK/home-$program"
  mkdir -p "$home/.ssh"
  echo mine >"$home/.ssh/id"
  chmod 700 "$home/.ssh"
  touch -d 2001-09-09 "$home/.ssh"
  chown -R "$USER_NAME" "$home"
  before=$(stat -c %Y "$home/.ssh")
  runuser -u "$USER_NAME" -- env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    QT_QPA_PLATFORM=offscreen sh -c "umask 077; cd '$home' && '$WORK/bin/$program' E '$WORK/a.lzh' '$home/' >/dev/null 2>&1 || true"
  # tavnix takes no folder: it extracts beside the archive; run it on a copy in the home.
  if [ "$program" = tavnix ]; then
    cp "$WORK/a.lzh" "$home/a.lzh"; chown "$USER_NAME" "$home/a.lzh"
    runuser -u "$USER_NAME" -- env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" \
      sh -c "umask 077; '$WORK/bin/tavnix' E '$home/a.lzh' >/dev/null 2>&1 || true"
  fi
  check "$program: the user's .ssh keeps its mode" 700 "$(stat -c %a "$home/.ssh")"
  # Its time moves as files go into it, as with any extraction; it never
  # takes the archive's time.
  after=$(stat -c %Y "$home/.ssh")
  [ "$after" != "$archived" ] && [ "$after" -ge "$before" ] && echo "ok: $program: the user's .ssh does not take the archive's time" \
    || { echo "FAIL: $program: the user's .ssh took the time $after (archive: $archived)"; fail=1; }
  check "$program: the user's key is there" mine "$(cat "$home/.ssh/id")"
  check "$program: the archive's file beside it" key "$(cat "$home/.ssh/other" 2>/dev/null || echo missing)"
  check "$program: a new folder: 777 less umask 077" 700 "$(stat -c %a "$home/open" 2>/dev/null || echo missing)"
  check "$program: a new file: 777 less umask 077" 700 "$(stat -c %a "$home/open/all.sh" 2>/dev/null || echo missing)"
done
exit $fail

#!/usr/bin/env bash
# install_test.sh program|entries BUILD_DIR CMAKE
#   program: the installed tavnix and unlha run on a real archive, with their
#            library, help viewer and help file from the prefix alone.
#   entries: the desktop entries are valid, open the MIME type that .lzh files
#            have on this system, and name the installed program.
#   quoting: under a prefix full of characters that the Exec key reserves,
#            the entries still run the program there, as a launcher reads them.
# Exits 77 (skipped) where a tool it needs is missing.
set -euo pipefail
part=$1 build=$2 cmake=$3

tmp=$(mktemp -d /tmp/tavnix-install-test.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
# A blank in the prefix: the desktop entries must quote the program's path.
prefix="$tmp/pre fix"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
skip() { echo "SKIPPED: $*"; exit 77; }

install_prefix() {
  "$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || {
    cat "$tmp/install.log" >&2; echo "FAIL: cmake --install" >&2; exit 1; }
}

# The program, run as a file manager runs it: no build tree, no library path,
# no display.
run_installed() {
  env -i PATH=/usr/bin:/bin HOME="$tmp" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    XDG_RUNTIME_DIR="$tmp" "$@"
}

check_program() {
  local lib="$prefix/lib/tavnix"
  for f in tavnix libunlha32.so libunlha32_ui.so unlha tavnix-help tavnix.HLP; do
    [ -f "$lib/$f" ] || fail "$lib/$f is not installed"
  done
  for f in tavnix unlha; do
    [ -L "$prefix/bin/$f" ] || fail "$prefix/bin/$f is not a link"
    [ "$(readlink -f "$prefix/bin/$f")" = "$(readlink -f "$lib/$f")" ] || fail "$prefix/bin/$f does not lead to $lib/$f"
  done
  for f in tavnix unlha libunlha32.so libunlha32_ui.so tavnix-help; do
    if readelf -d "$lib/$f" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
      fail "$f still looks for libraries in the build tree"
    fi
  done

  # Without an argument it names the help file it opens: the installed one.
  local says
  says=$(run_installed "$prefix/bin/tavnix" 2>&1 || true)
  grep -qF "$lib/tavnix.HLP" <<<"$says" || fail "tavnix does not open $lib/tavnix.HLP: $says"

  command -v jlha >/dev/null || skip "jlha is not installed, no archive to extract (the layout checks passed: $failures failures)"
  mkdir -p "$tmp/src/docs" "$tmp/work"
  printf 'first file\n' >"$tmp/src/readme.txt"
  seq 1 500 >"$tmp/src/docs/numbers.txt"
  (cd "$tmp/src" && jlha a "$tmp/work/sample.lzh" readme.txt docs >/dev/null)

  local listing
  listing=$(run_installed "$prefix/bin/unlha" L "$tmp/work/sample.lzh" 2>&1) || fail "installed unlha L failed: $listing"
  grep -q 'readme.txt' <<<"$listing" || fail "installed unlha L does not list readme.txt: $listing"

  # The installed tavnix must load the installed library, whatever else exists.
  (cd "$tmp" && run_installed env LD_DEBUG=files "$prefix/bin/tavnix" E "$tmp/work/sample.lzh") >"$tmp/extract.log" 2>&1 ||
    { fail "installed tavnix E failed"; grep -v '^ *[0-9]*: ' "$tmp/extract.log" >&2 || true; }
  local loaded
  loaded=$(sed -n 's/.*file=\([^[]*\/libunlha32\.so\) \[.*/\1/p' "$tmp/extract.log" | sort -u)
  [ "$loaded" = "$lib/libunlha32.so" ] || fail "tavnix loaded the library from '${loaded}', not from $lib"
  cmp -s "$tmp/src/readme.txt" "$tmp/work/readme.txt" || fail "readme.txt was not extracted beside the archive"
  cmp -s "$tmp/src/docs/numbers.txt" "$tmp/work/docs/numbers.txt" || fail "docs/numbers.txt was not extracted beside the archive"

  # The extract entry, launched the way a file manager launches it.
  if command -v gio >/dev/null && gio help launch >/dev/null 2>&1; then
    mkdir -p "$tmp/again"
    cp "$tmp/work/sample.lzh" "$tmp/again/"
    run_installed gio launch "$prefix/share/applications/tavnix-extract.desktop" "$tmp/again/sample.lzh" \
      >"$tmp/launch.log" 2>&1 || fail "gio launch of the extract entry failed: $(cat "$tmp/launch.log")"
    for _ in $(seq 1 100); do
      [ -f "$tmp/again/docs/numbers.txt" ] && break
      sleep 0.1
    done
    cmp -s "$tmp/src/docs/numbers.txt" "$tmp/again/docs/numbers.txt" || fail "the extract entry did not extract the archive"
  else
    echo "note: gio cannot launch desktop entries here; the extract entry was not launched"
  fi
}

check_entries() {
  local apps="$prefix/share/applications" entry
  for entry in tavnix tavnix-extract tavnix-pack; do
    [ -f "$apps/$entry.desktop" ] || fail "$apps/$entry.desktop is not installed"
  done
  for icon in share/icons/hicolor/32x32/apps/tavnix.png share/pixmaps/tavnix.png; do
    [ -f "$prefix/$icon" ] || fail "$prefix/$icon is not installed"
  done
  command -v desktop-file-validate >/dev/null || skip "desktop-file-validate is not installed (package desktop-file-utils)"
  for entry in tavnix tavnix-extract tavnix-pack; do
    desktop-file-validate "$apps/$entry.desktop" >"$tmp/validate.log" 2>&1 &&
      ! grep -q . "$tmp/validate.log" || fail "$entry.desktop: $(cat "$tmp/validate.log")"
  done

  # Each entry runs the installed program, its path quoted for the blank.
  local quoted="\"$prefix/bin/tavnix\""
  grep -qxF "Exec=$quoted L %f" "$apps/tavnix.desktop" || fail "tavnix.desktop does not list with the installed tavnix"
  grep -qxF "Exec=$quoted E %f" "$apps/tavnix.desktop" || fail "tavnix.desktop's action does not extract"
  grep -qxF "Exec=$quoted E %f" "$apps/tavnix-extract.desktop" || fail "tavnix-extract.desktop does not extract"
  grep -qxF "Exec=$quoted %F" "$apps/tavnix-pack.desktop" || fail "tavnix-pack.desktop does not pack"
  grep -q '^Name\[ja\]=' "$apps/tavnix-pack.desktop" || fail "tavnix-pack.desktop has no Japanese name"

  # The entries claim the type this system's MIME database gives .lzh files.
  local globs=/usr/share/mime/globs2
  if [ -f "$globs" ]; then
    local type
    type=$(awk -F: '$3 == "*.lzh" { print $2; exit }' "$globs")
    [ -n "$type" ] || fail "the MIME database has no type for *.lzh"
    for entry in tavnix tavnix-extract; do
      sed -n 's/^MimeType=//p' "$apps/$entry.desktop" | tr ';' '\n' | grep -qxF "$type" ||
        fail "$entry.desktop does not open $type"
    done
  else
    echo "note: no MIME database at $globs; the .lzh type was not checked"
  fi

  # As the README says: made the default for .lzh files, TAVNIX opens them,
  # and the extract entry is offered beside it.
  if command -v gio >/dev/null; then
    mkdir -p "$tmp/config"
    local desktop=(env XDG_DATA_HOME="$prefix/share" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_DIRS=/usr/share)
    "${desktop[@]}" gio mime application/x-lha tavnix.desktop >/dev/null
    "${desktop[@]}" gio mime application/x-lha >"$tmp/mime.log"
    grep -q 'Default application for .*: tavnix.desktop' "$tmp/mime.log" || fail "tavnix.desktop is not the default: $(cat "$tmp/mime.log")"
    grep -qx $'\ttavnix-extract.desktop' "$tmp/mime.log" || fail "the extract entry is not offered for .lzh files: $(cat "$tmp/mime.log")"
  else
    echo "note: gio is not installed; the default application was not checked"
  fi
}

check_quoting() {
  command -v gio >/dev/null && gio help launch >/dev/null 2>&1 || skip "gio cannot launch desktop entries here"
  # (CMake itself takes a backslash in a path for a separator, and GLib looks
  # for the program before it undoes the doubled %, so neither is here.)
  # Only the entries are written, by the install step itself; a stand-in
  # program at the odd prefix records how it was called.
  prefix="$tmp/odd \"quote\" \$HOME \`tick\` semi;(x)"
  mkdir -p "$prefix/bin"
  printf '#!/bin/sh\nfor a in "$@"; do printf "[%%s]" "$a"; done > "%s/called"\n' "$tmp" >"$prefix/bin/tavnix"
  chmod +x "$prefix/bin/tavnix"
  "$cmake" -DCMAKE_INSTALL_PREFIX="$prefix" -DTAVNIX_DESKTOP_SOURCE="$(dirname "$0")/.." \
    -DTAVNIX_DESKTOP_STAGING="$tmp/staging" -P "$(dirname "$0")/../install_entries.cmake" >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log" >&2; fail "writing the entries"; return; }
  local entry apps="$prefix/share/applications" expected
  for entry in tavnix tavnix-extract tavnix-pack; do
    if command -v desktop-file-validate >/dev/null; then
      desktop-file-validate "$apps/$entry.desktop" >"$tmp/validate.log" 2>&1 &&
        ! grep -q . "$tmp/validate.log" || fail "$entry.desktop: $(cat "$tmp/validate.log")"
    fi
    case $entry in
      tavnix) expected="[L][$tmp/a b.lzh]" ;;
      tavnix-extract) expected="[E][$tmp/a b.lzh]" ;;
      tavnix-pack) expected="[$tmp/a b.lzh]" ;;
    esac
    rm -f "$tmp/called"
    run_installed gio launch "$apps/$entry.desktop" "$tmp/a b.lzh" >"$tmp/launch.log" 2>&1 ||
      fail "gio launch $entry.desktop: $(cat "$tmp/launch.log")"
    for _ in $(seq 1 50); do [ -s "$tmp/called" ] && break; sleep 0.1; done
    [ "$(cat "$tmp/called" 2>/dev/null)" = "$expected" ] ||
      fail "$entry.desktop ran $(cat "$tmp/called" 2>/dev/null), expected $expected"
  done
}

case "$part" in
  program) install_prefix; check_program ;;
  entries) install_prefix; check_entries ;;
  quoting) check_quoting ;;
  *) echo "usage: $0 program|entries|quoting BUILD_DIR CMAKE" >&2; exit 2 ;;
esac
[ "$failures" = 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "ok: $part"

#!/usr/bin/env bash
# install_test.sh program|entries BUILD_DIR CMAKE
#   program: the installed tavnix and unlha run on a real archive, with their
#            library, help viewer and help file from the prefix alone.
#   entries: the desktop entries are valid, open the MIME type that .lzh files
#            have on this system, and name the installed program.
#   quoting: under a prefix full of characters that the Exec key reserves,
#            the entries still run the program there, as a launcher reads them.
#   actions: the file managers' actions (KDE service menus, Nemo actions) name
#            the right command lines; tavnix-integrate adds and removes the
#            per-user ones (Nautilus scripts, Thunar custom actions).
#   open:    on a private X display, xdg-open on a .lzh opens the contents
#            window and extracts nothing.
#   default: on a desktop where another archiver is the default for .lzh
#            files, `tavnix-integrate default` makes TAVNIX the one that gio
#            and xdg-open pick, in a fresh XDG environment.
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
  local libdir
  libdir=$(dirname "$(find "$prefix/lib" -name libunlha32.so.1 | head -1)")
  for f in tavnix unlha tavnix-help tavnix.HLP; do
    [ -f "$lib/$f" ] || fail "$lib/$f is not installed"
  done
  for f in libunlha32.so.1 unlha32/libunlha32_ui.so; do
    [ -f "$libdir/$f" ] || fail "$libdir/$f is not installed"
  done
  for f in tavnix unlha; do
    [ -L "$prefix/bin/$f" ] || fail "$prefix/bin/$f is not a link"
    [ "$(readlink -f "$prefix/bin/$f")" = "$(readlink -f "$lib/$f")" ] || fail "$prefix/bin/$f does not lead to $lib/$f"
  done
  for f in "$lib/tavnix" "$lib/unlha" "$libdir/libunlha32.so.1" "$libdir/unlha32/libunlha32_ui.so" "$lib/tavnix-help"; do
    if readelf -d "$f" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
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
  loaded=$(sed -n 's/.*calling init: \(.*\/libunlha32\.so\.1\)$/\1/p' "$tmp/extract.log" | sort -u)
  [ -n "$loaded" ] && [ "$(readlink -f "$loaded")" = "$(readlink -f "$libdir/libunlha32.so.1")" ] ||
    fail "tavnix loaded the library from '${loaded}', not from $libdir"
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

  # Only tavnix.desktop claims the .lzh types; no entry claims anything else.
  grep -qxF 'MimeType=application/x-lha;application/x-lzh-compressed;' "$apps/tavnix.desktop" ||
    fail "tavnix.desktop does not claim both .lzh types"
  for entry in tavnix-extract tavnix-pack; do
    ! grep -q '^MimeType=' "$apps/$entry.desktop" || fail "$entry.desktop claims a type: $(grep '^MimeType=' "$apps/$entry.desktop")"
  done
  local globs=/usr/share/mime/globs2
  if [ -f "$globs" ]; then
    local type
    type=$(awk -F: '$3 == "*.lzh" { print $2; exit }' "$globs")
    [ -n "$type" ] || fail "the MIME database has no type for *.lzh"
    sed -n 's/^MimeType=//p' "$apps/tavnix.desktop" | tr ';' '\n' | grep -qxF "$type" ||
      fail "tavnix.desktop does not open $type"
  else
    echo "note: no MIME database at $globs; the .lzh type was not checked"
  fi

  # Installed into a fresh desktop (the user's own data folder), with nothing
  # chosen by hand: TAVNIX's window opens both .lzh types, and the types of
  # other files are left as they were.
  if command -v gio >/dev/null; then
    mkdir -p "$tmp/config"
    local desktop=(env XDG_DATA_HOME="$prefix/share" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_DIRS=/usr/share)
    for type in application/x-lha application/x-lzh-compressed; do
      "${desktop[@]}" gio mime "$type" >"$tmp/mime.log" 2>&1 || true
      grep -q "Default application for .*: tavnix.desktop" "$tmp/mime.log" || fail "$type does not open with tavnix.desktop: $(cat "$tmp/mime.log")"
      ! grep -q 'tavnix-' "$tmp/mime.log" || fail "another entry of ours claims $type: $(cat "$tmp/mime.log")"
    done
    for type in text/plain inode/directory application/octet-stream; do
      "${desktop[@]}" gio mime "$type" >"$tmp/mime.log" 2>&1 || true
      ! grep -q tavnix "$tmp/mime.log" || fail "TAVNIX takes $type: $(cat "$tmp/mime.log")"
    done
  else
    echo "note: gio is not installed; the default application was not checked"
  fi
}

check_actions() {
  local quoted="\"$prefix/bin/tavnix\"" shell="'$prefix/bin/tavnix'"
  local menus="$prefix/share/kio/servicemenus" nemo="$prefix/share/nemo/actions"
  # KDE: Type=Service files (desktop-file-validate knows only applications).
  [ -f "$menus/tavnix-extract-here.desktop" ] || fail "no KDE service menu for extracting"
  [ -f "$menus/tavnix-pack.desktop" ] || fail "no KDE service menu for packing"
  grep -qxF 'Type=Service' "$menus/tavnix-extract-here.desktop" || fail "the extract service menu is no service"
  grep -qxF 'MimeType=application/x-lha;application/x-lzh-compressed;' "$menus/tavnix-extract-here.desktop" || fail "the extract menu is not for .lzh files"
  grep -qxF 'Name=ここに解凍' "$menus/tavnix-extract-here.desktop" || fail "the extract menu is not ここに解凍"
  grep -qxF "Exec=$quoted E %f" "$menus/tavnix-extract-here.desktop" || fail "the extract menu does not run tavnix E"
  grep -qxF 'MimeType=all/all;' "$menus/tavnix-pack.desktop" || fail "the pack menu is not for every file and folder"
  grep -qxF 'Name=TAVNIX で圧縮' "$menus/tavnix-pack.desktop" || fail "the pack menu is not TAVNIX で圧縮"
  grep -qxF "Exec=$quoted %F" "$menus/tavnix-pack.desktop" || fail "the pack menu does not run tavnix with the files"
  # Nemo.
  grep -qxF '[Nemo Action]' "$nemo/tavnix-extract.nemo_action" || fail "no Nemo action for extracting"
  # URIs, each in double quotes: a URI holds no blank, double quote,
  # backslash or line end and never begins with '-'; the quotes keep the
  # single quote that a URI may hold from opening a quote of its own.
  for action in tavnix-extract tavnix-pack; do
    grep -qxF 'Quote=double' "$nemo/$action.nemo_action" || fail "the Nemo action $action does not quote its URIs"
  done
  grep -qxF "Exec=$shell E %U" "$nemo/tavnix-extract.nemo_action" || fail "the Nemo extract action: $(grep Exec "$nemo/tavnix-extract.nemo_action")"
  grep -qxF 'Selection=s' "$nemo/tavnix-extract.nemo_action" || fail "the Nemo extract action takes more than one archive"
  grep -qxF 'Mimetypes=application/x-lha;application/x-lzh-compressed;' "$nemo/tavnix-extract.nemo_action" || fail "the Nemo extract action is not for .lzh files"
  grep -qxF "Exec=$shell %U" "$nemo/tavnix-pack.nemo_action" || fail "the Nemo pack action: $(grep Exec "$nemo/tavnix-pack.nemo_action")"
  grep -qxF 'Selection=notnone' "$nemo/tavnix-pack.nemo_action" || fail "the Nemo pack action's selection"

  # tavnix-integrate, for one user; a custom action of the user's own stays.
  local home="$tmp/home" integrate="$prefix/bin/tavnix-integrate"
  [ -x "$integrate" ] || { fail "$integrate is not installed"; return; }
  mkdir -p "$home/.config/Thunar"
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<actions>\n<action>\n\t<name>Mine</name>\n\t<unique-id>1-mine</unique-id>\n\t<command>true</command>\n</action>\n</actions>\n' >"$home/.config/Thunar/uca.xml"
  local as_user=(env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8)
  "${as_user[@]}" "$integrate" >/dev/null || fail "tavnix-integrate add failed"
  "${as_user[@]}" "$integrate" add >/dev/null || fail "tavnix-integrate add (again) failed"
  local scripts="$home/.local/share/nautilus/scripts"
  [ -x "$scripts/ここに解凍 (TAVNIX)" ] && [ -x "$scripts/TAVNIX で圧縮" ] || fail "no Nautilus scripts: $(ls -la "$scripts" 2>&1)"
  [ "$(grep -c '<unique-id>tavnix-' "$home/.config/Thunar/uca.xml")" = 2 ] || fail "Thunar's actions, added twice: $(cat "$home/.config/Thunar/uca.xml")"
  grep -qF "<command>$shell E %f</command>" "$home/.config/Thunar/uca.xml" || fail "Thunar's extract action: $(cat "$home/.config/Thunar/uca.xml")"
  grep -qF '<unique-id>1-mine</unique-id>' "$home/.config/Thunar/uca.xml" || fail "the user's own Thunar action was lost"
  check_nautilus_scripts "$scripts"
  # The script itself, as Nautilus runs it, with a stand-in for tavnix.
  "${as_user[@]}" "$integrate" remove >/dev/null || fail "tavnix-integrate remove failed"
  [ ! -e "$scripts/ここに解凍 (TAVNIX)" ] && [ ! -e "$scripts/TAVNIX で圧縮" ] || fail "the Nautilus scripts are still there"
  ! grep -q 'tavnix' "$home/.config/Thunar/uca.xml" || fail "Thunar's actions are still there: $(cat "$home/.config/Thunar/uca.xml")"
  grep -qF '<unique-id>1-mine</unique-id>' "$home/.config/Thunar/uca.xml" || fail "the user's own Thunar action was lost on remove"
  check_uca_layouts "$home" "$integrate"
}

# The Nautilus scripts as Nautilus runs them, as an ordinary user where the
# tests run as root, with a stand-in for tavnix that records its arguments
# one per line: names with blanks, line ends, quotes, $(), a leading '-' and
# '%' each reach it as one URI.
check_nautilus_scripts() {
  local scripts=$1 run=$tmp/nautilus
  local stand_in="$run/stand-in" got="$run/got" as=()
  mkdir -p "$run"
  if [ "$(id -u)" = 0 ] && command -v runuser >/dev/null && command -v useradd >/dev/null; then
    id tavnix-test >/dev/null 2>&1 || useradd --system --no-create-home --shell /bin/sh tavnix-test
    chmod 755 "$tmp" && chmod 777 "$run"
    as=(runuser -u tavnix-test --)
  fi
  local uris
  uris=$(printf '%s\n' "file:///d/a%20b.lzh" "file:///d/line%0Aend.lzh" "file:///d/q%22'.lzh" \
    'file:///d/$(touch%20pwned).lzh' "file:///d/-platform.lzh" "file:///d/50%25.lzh")
  printf '#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a"; done >>"%s"\n' "$got" >"$stand_in"
  chmod 755 "$stand_in"
  for script in "ここに解凍 (TAVNIX)" "TAVNIX で圧縮"; do
    sed "s|$shell|'$stand_in'|" "$scripts/$script" >"$run/script" && chmod 755 "$run/script"
    : >"$got" && chmod 666 "$got"
    (cd "$run" && "${as[@]}" env NAUTILUS_SCRIPT_SELECTED_URIS="$uris
" NAUTILUS_SCRIPT_SELECTED_FILE_PATHS=$'/d/a b.lzh\n-rf' "$run/script") || fail "the Nautilus script $script failed"
    local expected=$uris
    [ "$script" = "TAVNIX で圧縮" ] || expected=$(printf '%s\n' "$uris" | sed 's/^/E\n/')
    [ "$(cat "$got")" = "$expected" ] || fail "the Nautilus script $script passed: $(cat "$got")"
    [ ! -e "$run/pwned" ] || fail "the Nautilus script $script ran a name"
  done
}

# Thunar's actions file as other tools write it: all on one line, behind a
# link (dotfiles), or with what the script cannot read safely.
check_uca_layouts() {
  local home=$1 integrate=$2 uca="$1/.config/Thunar/uca.xml"
  local as_user=(env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8)
  local one_line='<?xml version="1.0"?><actions><action><name>Mine</name><unique-id>1-mine</unique-id><command>true</command></action></actions>'
  printf '%s' "$one_line" >"$tmp/dotfiles-uca.xml"
  rm -f "$uca" && ln -s "$tmp/dotfiles-uca.xml" "$uca"
  "${as_user[@]}" "$integrate" add >/dev/null || fail "tavnix-integrate add on a one-line file failed"
  [ -L "$uca" ] || fail "the linked uca.xml was replaced by a plain file"
  [ "$(grep -o '<unique-id>[^<]*' "$tmp/dotfiles-uca.xml" | tr '\n' ' ')" = "<unique-id>1-mine <unique-id>tavnix-extract <unique-id>tavnix-pack " ] \
    || fail "the one-line uca.xml after add: $(cat "$tmp/dotfiles-uca.xml")"
  "${as_user[@]}" "$integrate" remove >/dev/null || fail "tavnix-integrate remove on a one-line file failed"
  [ "$(cat "$tmp/dotfiles-uca.xml")" = "$one_line" ] || fail "add then remove changed the user's file: $(cat "$tmp/dotfiles-uca.xml")"
  [ -L "$uca" ] || fail "the linked uca.xml was replaced by a plain file on remove"
  local commented='<actions><!-- <action><unique-id>tavnix-x</unique-id></action> --></actions>'
  for unreadable in "$commented" '<actions><action><unique-id>1</unique-id></actions>' '<nothing/>'; do
    rm -f "$uca" && printf '%s' "$unreadable" >"$uca"
    ! "${as_user[@]}" "$integrate" add >/dev/null 2>"$tmp/refused.log" || fail "tavnix-integrate took a file it cannot read: $unreadable"
    [ "$(cat "$uca")" = "$unreadable" ] || fail "tavnix-integrate changed a file it cannot read: $(cat "$uca")"
    grep -q '変更しません' "$tmp/refused.log" || fail "tavnix-integrate did not say why: $(cat "$tmp/refused.log")"
  done
  rm -f "$uca"
}

check_open() {
  command -v xdg-open >/dev/null || skip "xdg-open is not installed (package xdg-utils)"
  command -v Xvfb >/dev/null && command -v xdotool >/dev/null || skip "Xvfb or xdotool is not installed"
  command -v jlha >/dev/null || skip "jlha is not installed, no archive to open"
  mkdir -p "$tmp/src" "$tmp/work" "$tmp/config" "$tmp/runtime"
  chmod 700 "$tmp/runtime"
  printf 'listed, not extracted\n' >"$tmp/src/inside.txt"
  (cd "$tmp/src" && jlha a "$tmp/work/open me.lzh" inside.txt >/dev/null)
  exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
  local xvfb=$! number
  read -r -t 20 number <&3 || { kill $xvfb 2>/dev/null; skip "no X display could be started"; }
  local display=":$number"
  env -i PATH=/usr/bin:/bin HOME="$tmp" LANG=C.UTF-8 DISPLAY="$display" XDG_RUNTIME_DIR="$tmp/runtime" \
    XDG_DATA_HOME="$prefix/share" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_DIRS=/usr/share \
    xdg-open "$tmp/work/open me.lzh" >"$tmp/open.log" 2>&1 &
  local window=""
  for _ in $(seq 1 100); do
    window=$(DISPLAY="$display" xdotool search --onlyvisible --class tavnix 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || fail "xdg-open opened no TAVNIX window: $(cat "$tmp/open.log")"
  [ -e "$tmp/work/inside.txt" ] && fail "opening the archive extracted it"
  pkill -f "$prefix/lib/tavnix/tavnix" 2>/dev/null || true
  kill $xvfb 2>/dev/null || true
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
  local entry apps="$prefix/share/applications" expected file verb
  # Each file name a user may have: each must reach tavnix as one argument,
  # never as an option, and never run as a command.
  local names=("a b.lzh" $'line\nend.lzh' "q\"'.lzh" '$(touch pwned).lzh' "-platform.lzh" "50%.lzh")
  for entry in tavnix tavnix-extract tavnix-pack; do
    if command -v desktop-file-validate >/dev/null; then
      desktop-file-validate "$apps/$entry.desktop" >"$tmp/validate.log" 2>&1 &&
        ! grep -q . "$tmp/validate.log" || fail "$entry.desktop: $(cat "$tmp/validate.log")"
    fi
    case $entry in
      tavnix) verb="[L]" ;;
      tavnix-extract) verb="[E]" ;;
      tavnix-pack) verb="" ;;
    esac
    for file in "${names[@]}"; do
      expected="$verb[$tmp/$file]"
      rm -f "$tmp/called"
      (cd "$tmp" && run_installed gio launch "$apps/$entry.desktop" "$tmp/$file") >"$tmp/launch.log" 2>&1 ||
        fail "gio launch $entry.desktop $file: $(cat "$tmp/launch.log")"
      for _ in $(seq 1 50); do [ -s "$tmp/called" ] && break; sleep 0.1; done
      [ "$(cat "$tmp/called" 2>/dev/null)" = "$expected" ] ||
        fail "$entry.desktop ran $(cat "$tmp/called" 2>/dev/null), expected $expected"
    done
  done
  [ ! -e "$tmp/pwned" ] || fail "a file name was run as a command"
}

check_default() {
  command -v gio >/dev/null || skip "gio is not installed"
  local home="$tmp/home" data="$tmp/data" config="$tmp/config"
  mkdir -p "$home" "$data/applications" "$config"
  # Another archiver, installed and made the default, as file-roller is on
  # a GNOME desktop.
  printf '[Desktop Entry]\nType=Application\nName=Other\nExec=true %%f\nMimeType=application/x-lha;application/x-lzh-compressed;\n' \
    >"$data/applications/other-archiver.desktop"
  printf '[Default Applications]\napplication/x-lha=other-archiver.desktop\ntext/plain=mine.desktop\n' >"$config/mimeapps.list"
  local as_user=(env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 XDG_DATA_HOME="$data"
    XDG_CONFIG_HOME="$config" XDG_DATA_DIRS="$prefix/share:/usr/share")
  local said
  said=$("${as_user[@]}" gio mime application/x-lha | sed -n 1p)
  [[ $said == *other-archiver.desktop* ]] || fail "the other archiver is not the default to begin with: $said"
  "${as_user[@]}" "$prefix/bin/tavnix-integrate" default >"$tmp/default.log" 2>&1 ||
    fail "tavnix-integrate default failed: $(cat "$tmp/default.log")"
  local type
  for type in application/x-lha application/x-lzh-compressed; do
    said=$("${as_user[@]}" gio mime "$type" | sed -n 1p)
    [[ $said == *tavnix.desktop* ]] || fail "after tavnix-integrate default, $type opens with: $said"
  done
  if command -v xdg-mime >/dev/null; then
    [ "$("${as_user[@]}" xdg-mime query default application/x-lha)" = tavnix.desktop ] ||
      fail "xdg-mime says: $("${as_user[@]}" xdg-mime query default application/x-lha)"
  fi
  grep -qxF 'text/plain=mine.desktop' "$config/mimeapps.list" || fail "the user's other defaults were lost: $(cat "$config/mimeapps.list")"
}

case "$part" in
  default) prefix="$tmp/prefix"; install_prefix; check_default ;;  # xdg-mime splits paths at blanks
  program) install_prefix; check_program ;;
  entries) install_prefix; check_entries ;;
  quoting) check_quoting ;;
  actions) install_prefix; check_actions ;;
  open) prefix="$tmp/prefix"; install_prefix; check_open ;;  # xdg-mime splits paths at blanks
  *) echo "usage: $0 program|entries|quoting|actions|open|default BUILD_DIR CMAKE" >&2; exit 2 ;;
esac
[ "$failures" = 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "ok: $part"

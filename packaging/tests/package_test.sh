#!/usr/bin/env bash
# package_test.sh BUILD_DIR
#   Builds the Debian package from BUILD_DIR, then looks at it as Debian does:
#   its files, its dependencies, lintian (no errors); then, as root, installs
#   it with apt (dpkg where apt cannot), runs the installed unlha, removes it,
#   and checks that nothing of it is left. Exits 77 (skipped) where a tool it
#   needs is missing.
set -euo pipefail
build=$1
tmp=$(mktemp -d /tmp/tavnix-package-test.XXXXXX)
installed=0
# Whatever happens, a package this test installed does not stay.
trap '[ "$installed" = 0 ] || dpkg --purge tavnix >/dev/null 2>&1; rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
skip() { echo "SKIPPED: $*"; exit 77; }

command -v cpack >/dev/null && command -v dpkg-deb >/dev/null || skip "cpack or dpkg-deb is missing"
command -v dpkg-shlibdeps >/dev/null || skip "dpkg-shlibdeps is missing (package dpkg-dev)"
(cd "$build" && cpack -G DEB --config CPackConfig.cmake -B "$tmp/out" >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
deb=$(ls "$tmp"/out/tavnix_*_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAIL: no tavnix_<version>_<arch>.deb" >&2; exit 1; }
[[ $(basename "$deb") =~ ^tavnix_[0-9.]+_$(dpkg --print-architecture)\.deb$ ]] || fail "name: $(basename "$deb")"

# Its files.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$tmp/files"
for f in /usr/bin/tavnix /usr/bin/unlha /usr/bin/tavnix-integrate /usr/lib/tavnix/tavnix /usr/lib/tavnix/libunlha32.so \
         /usr/lib/tavnix/libunlha32_ui.so /usr/lib/tavnix/unlha /usr/lib/tavnix/tavnix-help /usr/lib/tavnix/tavnix.HLP \
         /usr/share/applications/tavnix.desktop /usr/share/applications/tavnix-extract.desktop \
         /usr/share/applications/tavnix-pack.desktop /usr/share/kio/servicemenus/tavnix-extract-here.desktop \
         /usr/share/kio/servicemenus/tavnix-pack.desktop /usr/share/nemo/actions/tavnix-extract.nemo_action \
         /usr/share/nemo/actions/tavnix-pack.nemo_action /usr/share/icons/hicolor/32x32/apps/tavnix.png \
         /usr/share/man/man1/tavnix.1.gz /usr/share/man/man1/unlha.1.gz /usr/share/doc/tavnix/copyright \
         /usr/share/man/ja/man1/tavnix.1.gz /usr/share/man/ja/man1/unlha.1.gz \
         /usr/share/man/ja/man1/tavnix-integrate.1.gz; do
  grep -qxF "$f" "$tmp/files" || fail "the package lacks $f"
done
! grep -v '^/usr/' "$tmp/files" | grep -q . || fail "files outside /usr: $(grep -v '^/usr/' "$tmp/files")"
dpkg-deb -x "$deb" "$tmp/root"
grep -qx 'Exec=/usr/bin/tavnix L %f' "$tmp/root/usr/share/applications/tavnix.desktop" || fail "tavnix.desktop does not run /usr/bin/tavnix"
zcat "$tmp/root/usr/share/man/man1/unlha.1.gz" | grep -q '^\.TH UNLHA 1' || fail "unlha(1) is no manual page"
# The Japanese pages are what `man -L ja` finds, and read as Japanese.
if command -v man >/dev/null && command -v col >/dev/null; then
  found=$(MANPATH="$tmp/root/usr/share/man" man -L ja -w tavnix 2>/dev/null || true)
  [ "$found" = "$tmp/root/usr/share/man/ja/man1/tavnix.1.gz" ] || fail "man -L ja finds $found"
  shown=$(MANPATH="$tmp/root/usr/share/man" LANG=ja_JP.UTF-8 MANWIDTH=80 man -L ja tavnix 2>"$tmp/man.log" | col -b || true)
  [[ $shown == *終了ステータス* ]] || fail "man -L ja tavnix: $(cat "$tmp/man.log") $shown"
fi

# Its dependencies: what the programs link to, found by dpkg-shlibdeps.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libqt6widgets6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

if command -v lintian >/dev/null; then
  lintian "$deb" >"$tmp/lintian.log" 2>&1 || true
  ! grep -q '^E:' "$tmp/lintian.log" || fail "lintian errors: $(grep '^E:' "$tmp/lintian.log")"
else
  echo "note: lintian is not installed; the package was not checked by it"
fi

# Installed and removed for real: only as root, on a system without it.
if [ "$(id -u)" != 0 ] || dpkg -s tavnix >/dev/null 2>&1; then
  echo "note: not root, or tavnix is installed already: the install and removal were not tried"
else
  if command -v apt-get >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-download "$deb" >"$tmp/install.log" 2>&1 ||
      dpkg -i "$deb" >>"$tmp/install.log" 2>&1 || fail "installing: $(cat "$tmp/install.log")"
  else
    dpkg -i "$deb" >"$tmp/install.log" 2>&1 || fail "installing: $(cat "$tmp/install.log")"
  fi
  if dpkg -s tavnix >/dev/null 2>&1; then
    installed=1
    status=0
    env -i PATH=/usr/bin:/bin LANG=C.UTF-8 /usr/bin/unlha L /nonexistent.lzh >"$tmp/unlha.log" 2>&1 || status=$?
    [ "$status" -eq 4 ] || fail "the installed unlha: $status $(cat "$tmp/unlha.log")"
    dpkg -L tavnix >"$tmp/installed"
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tavnix >"$tmp/remove.log" 2>&1 || dpkg -r tavnix >>"$tmp/remove.log" 2>&1 ||
      fail "removing: $(cat "$tmp/remove.log")"
    while read -r path; do
      [ -f "$path" ] || [ -L "$path" ] || continue
      case $path in /usr/share/doc/tavnix/*) continue ;; esac  # kept until purge, as Debian does
      fail "left after removal: $path"
    done <"$tmp/installed"
    [ ! -e /usr/lib/tavnix ] || fail "left after removal: /usr/lib/tavnix"
    dpkg --purge tavnix >/dev/null 2>&1 || true
    [ ! -e /usr/share/doc/tavnix ] || fail "left after purge: /usr/share/doc/tavnix"
  fi
fi

[ "$failures" = 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "ok: package"

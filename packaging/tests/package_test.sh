#!/usr/bin/env bash
# package_test.sh BUILD_DIR SOURCE_DIR
#   Builds the Debian packages (tavnix, libunlha32-1, libunlha32-dev) from
#   BUILD_DIR, then looks at them as Debian does: their files, their
#   dependencies, lintian (no errors), the library's SONAME and versioned
#   symbols; then, as root, installs them with apt (dpkg where apt cannot),
#   runs the installed unlha, builds and runs the example program against the
#   installed library through pkg-config, removes them, and checks that
#   nothing of them is left. Exits 77 (skipped) where a tool it needs is
#   missing.
set -euo pipefail
build=$1
source=$2
tmp=$(mktemp -d /tmp/tavnix-package-test.XXXXXX)
packages=(tavnix libunlha32-dev libunlha32-1)
installed=0
# Whatever happens, a package this test installed does not stay.
trap '[ "$installed" = 0 ] || dpkg --purge "${packages[@]}" >/dev/null 2>&1; rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
skip() { echo "SKIPPED: $*"; exit 77; }

command -v cpack >/dev/null && command -v dpkg-deb >/dev/null || skip "cpack or dpkg-deb is missing"
command -v dpkg-shlibdeps >/dev/null || skip "dpkg-shlibdeps is missing (package dpkg-dev)"
(cd "$build" && cpack -G DEB --config CPackConfig.cmake -B "$tmp/out" >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
arch=$(dpkg --print-architecture)
declare -A debs
for package in "${packages[@]}"; do
  debs[$package]=$(ls "$tmp"/out/"${package}"_*_*.deb 2>/dev/null | head -1)
  [ -n "${debs[$package]}" ] || { echo "FAIL: no ${package}_<version>_<arch>.deb" >&2; exit 1; }
  [[ $(basename "${debs[$package]}") =~ ^${package}_[0-9.]+_${arch}\.deb$ ]] || fail "name: $(basename "${debs[$package]}")"
  dpkg-deb -c "${debs[$package]}" | awk '{print $6}' | sed 's|^\./|/|' >"$tmp/files-$package"
  ! grep -v '^/usr/' "$tmp/files-$package" | grep -q . || fail "$package has files outside /usr: $(grep -v '^/usr/' "$tmp/files-$package")"
  grep -qxF "/usr/share/doc/$package/copyright" "$tmp/files-$package" || fail "$package lacks its copyright"
done
deb=${debs[tavnix]}
# The library's folder: the multiarch one of a fresh build; the install
# below checks that the dynamic linker finds it there.
lib=$(dirname "$(grep -m1 '/libunlha32\.so\.1$' "$tmp/files-libunlha32-1" || echo /usr/lib/none/x)")
case $lib in /usr/lib | /usr/lib/*-linux-gnu*) ;; *) fail "libunlha32-1 puts the library in $lib" ;; esac

# Their files.
has() {
  local package=$1
  shift
  for f in "$@"; do grep -qxF "$f" "$tmp/files-$package" || fail "$package lacks $f"; done
}
has tavnix /usr/bin/tavnix /usr/bin/unlha /usr/bin/tavnix-integrate /usr/lib/tavnix/tavnix /usr/lib/tavnix/unlha \
  /usr/lib/tavnix/tavnix-help /usr/lib/tavnix/tavnix.HLP "$lib/unlha32/libunlha32_ui.so" \
  /usr/share/applications/tavnix.desktop /usr/share/applications/tavnix-extract.desktop \
  /usr/share/applications/tavnix-pack.desktop /usr/share/kio/servicemenus/tavnix-extract-here.desktop \
  /usr/share/kio/servicemenus/tavnix-pack.desktop /usr/share/nemo/actions/tavnix-extract.nemo_action \
  /usr/share/nemo/actions/tavnix-pack.nemo_action /usr/share/icons/hicolor/32x32/apps/tavnix.png \
  /usr/share/man/man1/tavnix.1.gz /usr/share/man/man1/unlha.1.gz \
  /usr/share/man/ja/man1/tavnix.1.gz /usr/share/man/ja/man1/unlha.1.gz /usr/share/man/ja/man1/tavnix-integrate.1.gz
has libunlha32-1 "$lib/libunlha32.so.1" "$lib/libunlha32.so.1.0.0"
has libunlha32-dev /usr/include/unlha32.h "$lib/libunlha32.so" "$lib/pkgconfig/unlha32.pc" \
  /usr/share/doc/libunlha32-dev/examples/list_and_extract.c
! grep -q 'libunlha32\.so' "$tmp/files-tavnix" || fail "tavnix carries the library: $(grep 'libunlha32\.so' "$tmp/files-tavnix")"
! grep -qE '\.so$|include' "$tmp/files-libunlha32-1" || fail "libunlha32-1 carries development files"

dpkg-deb -x "$deb" "$tmp/root"
dpkg-deb -x "${debs[libunlha32-1]}" "$tmp/root"
dpkg-deb -x "${debs[libunlha32-dev]}" "$tmp/root"
grep -qx 'Exec=/usr/bin/tavnix L %f' "$tmp/root/usr/share/applications/tavnix.desktop" || fail "tavnix.desktop does not run /usr/bin/tavnix"
zcat "$tmp/root/usr/share/man/man1/unlha.1.gz" | grep -q '^\.TH UNLHA 1' || fail "unlha(1) is no manual page"
# The Japanese pages are what `man -L ja` finds, and read as Japanese.
if command -v man >/dev/null && command -v col >/dev/null; then
  found=$(MANPATH="$tmp/root/usr/share/man" man -L ja -w tavnix 2>/dev/null || true)
  [ "$found" = "$tmp/root/usr/share/man/ja/man1/tavnix.1.gz" ] || fail "man -L ja finds $found"
  shown=$(MANPATH="$tmp/root/usr/share/man" LANG=ja_JP.UTF-8 MANWIDTH=80 man -L ja tavnix 2>"$tmp/man.log" | col -b || true)
  [[ $shown == *終了ステータス* ]] || fail "man -L ja tavnix: $(cat "$tmp/man.log") $shown"
fi
grep -qx 'prefix=/usr' "$tmp/root$lib/pkgconfig/unlha32.pc" || fail "unlha32.pc: $(cat "$tmp/root$lib/pkgconfig/unlha32.pc")"
[ "$(readlink "$tmp/root$lib/libunlha32.so")" = libunlha32.so.1 ] || fail "the development link leads to $(readlink "$tmp/root$lib/libunlha32.so")"

# The library as the dynamic linker and programs linked against it see it:
# its SONAME with the major version, and every symbol it defines versioned.
library="$tmp/root$lib/libunlha32.so.1.0.0"
# (Each output is taken whole before it is searched: with pipefail, a grep
# that stops at its first match would fail the pipe.)
headers=$(objdump -p "$library")
grep -qE '^ *SONAME +libunlha32\.so\.1$' <<<"$headers" || fail "SONAME: $(grep SONAME <<<"$headers")"
symbols=$(nm -D --defined-only "$library")
awk '$2 != "A" && $3 !~ /@@?UNLHA32_1$/' <<<"$symbols" >"$tmp/unversioned"
[ ! -s "$tmp/unversioned" ] || fail "unversioned symbols: $(cat "$tmp/unversioned")"
grep -q ' T UnlhaListMembers@@UNLHA32_1$' <<<"$symbols" || fail "UnlhaListMembers is not exported"
shlibs=$(dpkg-deb --ctrl-tarfile "${debs[libunlha32-1]}" | tar -xO ./shlibs)
[[ $shlibs == "libunlha32 1 libunlha32-1 (>= "* ]] || fail "libunlha32-1's shlibs: $shlibs"
[[ $(dpkg-deb --ctrl-tarfile "${debs[libunlha32-1]}" | tar -xO ./triggers) == *"activate-noawait ldconfig"* ]] ||
  fail "libunlha32-1 has no ldconfig trigger"
# Their dependencies: what the programs link to, found by dpkg-shlibdeps.
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libc6 libstdc++6 libqt6widgets6 "libunlha32-1 (= "; do
  grep -qF "$dependency" <<<"$depends" || fail "tavnix's Depends lacks $dependency: $depends"
done
! grep -q libqt6 <<<"$(dpkg-deb -f "${debs[libunlha32-1]}" Depends)" || fail "libunlha32-1 needs Qt"
grep -qF "libunlha32-1 (= " <<<"$(dpkg-deb -f "${debs[libunlha32-dev]}" Depends)" || fail "libunlha32-dev does not need its library"

if command -v lintian >/dev/null; then
  for package in "${packages[@]}"; do
    lintian "${debs[$package]}" >"$tmp/lintian.log" 2>&1 || true
    ! grep -q '^E:' "$tmp/lintian.log" || fail "lintian errors: $(grep '^E:' "$tmp/lintian.log")"
  done
else
  echo "note: lintian is not installed; the packages were not checked by it"
fi

# Installed and removed for real: only as root, on a system without them.
if [ "$(id -u)" != 0 ] || dpkg -s tavnix >/dev/null 2>&1 || dpkg -s libunlha32-1 >/dev/null 2>&1; then
  echo "note: not root, or the packages are installed already: the install and removal were not tried"
else
  all=("$deb" "${debs[libunlha32-1]}" "${debs[libunlha32-dev]}")
  if command -v apt-get >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${all[@]}" >"$tmp/install.log" 2>&1 ||
      dpkg -i "${all[@]}" >>"$tmp/install.log" 2>&1 || fail "installing: $(cat "$tmp/install.log")"
  else
    dpkg -i "${all[@]}" >"$tmp/install.log" 2>&1 || fail "installing: $(cat "$tmp/install.log")"
  fi
  if dpkg -s tavnix >/dev/null 2>&1; then
    installed=1
    status=0
    env -i PATH=/usr/bin:/bin LANG=C.UTF-8 /usr/bin/unlha L /nonexistent.lzh >"$tmp/unlha.log" 2>&1 || status=$?
    [ "$status" -eq 4 ] || fail "the installed unlha: $status $(cat "$tmp/unlha.log")"
    # The library where the dynamic linker finds it by its SONAME.
    grep -qF "libunlha32.so.1 (" <<<"$(ldconfig -p)" || fail "ldconfig does not know libunlha32.so.1"
    # A program of the library's users, built as they build it.
    env -i PATH=/usr/bin:/bin EXAMPLE_CFLAGS="${EXAMPLE_CFLAGS:-}" bash "$source/docs/tests/example_test.sh" \
      /usr/share/doc/libunlha32-dev/examples/list_and_extract.c /usr/bin/unlha >"$tmp/example.log" 2>&1 ||
      fail "the example program against the installed library: $(cat "$tmp/example.log")"
    for package in "${packages[@]}"; do dpkg -L "$package"; done >"$tmp/installed"
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq "${packages[@]}" >"$tmp/remove.log" 2>&1 ||
      dpkg -r "${packages[@]}" >>"$tmp/remove.log" 2>&1 || fail "removing: $(cat "$tmp/remove.log")"
    while read -r path; do
      [ -f "$path" ] || [ -L "$path" ] || continue
      case $path in /usr/share/doc/*) continue ;; esac  # kept until purge, as Debian does
      fail "left after removal: $path"
    done <"$tmp/installed"
    [ ! -e /usr/lib/tavnix ] || fail "left after removal: /usr/lib/tavnix"
    [ ! -e "$lib/unlha32" ] || fail "left after removal: $lib/unlha32"
    ! grep -qF "libunlha32.so.1 (" <<<"$(ldconfig -p)" || fail "ldconfig still knows libunlha32.so.1"
    dpkg --purge "${packages[@]}" >/dev/null 2>&1 || true
    installed=0
    for package in "${packages[@]}"; do
      [ ! -e "/usr/share/doc/$package" ] || fail "left after purge: /usr/share/doc/$package"
    done
  fi
fi

[ "$failures" = 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "ok: package"

#!/usr/bin/env bash
# example_test.sh EXAMPLE.c UNLHA
#   Builds the example program as a user of the library builds it, a C99
#   program found through `pkg-config --cflags --libs unlha32` (the caller
#   sets PKG_CONFIG_PATH for a build tree; an installed libunlha32-dev needs
#   none), then runs it on an archive of Japanese names that UNLHA packs:
#   the structured list gives the names exactly, a cancel from another
#   thread stops a long extraction, a buffer too small learns the size it
#   needs, and one member comes out. EXAMPLE_CFLAGS: flags the build of the
#   library itself needs in its users (a sanitizer build's).
set -euo pipefail
source=$1
unlha=$2
tmp=$(mktemp -d /tmp/tavnix-example.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
export LC_ALL=C.UTF-8

command -v pkg-config >/dev/null || { echo "SKIPPED: pkg-config is missing"; exit 77; }
flags=$(pkg-config --cflags --libs unlha32) || { echo "FAIL: pkg-config does not know unlha32" >&2; exit 1; }
# shellcheck disable=SC2086  # the flags are words
# shellcheck disable=SC2086
cc -std=c99 -pedantic -Wall -Wextra -Werror -pthread ${EXAMPLE_CFLAGS:-} -o "$tmp/example" "$source" $flags ||
  { echo "FAIL: the example does not compile as C99 with every warning an error" >&2; exit 1; }

# Shift-JIS where the names fit it, UTF-8 for the one that does not; the
# first member long enough that its extraction is work.
mkdir -p "$tmp/src/会議"
head -c 4000000 /dev/zero | tr '\0' 'x' >"$tmp/src/日程表.txt"
printf 'final\n' >"$tmp/src/会議/資料_最終版.txt"
printf 'smile\n' >"$tmp/src/😀.txt"
(cd "$tmp/src" && "$unlha" A "$tmp/a.lzh" 日程表.txt 会議 😀.txt >/dev/null) || fail "unlha could not pack the archive"

# The list: every name exact, in its stored charset, every file's data checked.
"$tmp/example" list "$tmp/a.lzh" >"$tmp/list" 2>"$tmp/list.err" || fail "list: $? $(cat "$tmp/list.err")"
cut -f1,4,5 "$tmp/list" >"$tmp/names"
printf '%s\t%s\t%s\n' 日程表.txt CP932 'CRC ok' 会議 CP932 - 会議/資料_最終版.txt CP932 'CRC ok' 😀.txt UTF-8 'CRC ok' \
  >"$tmp/expected"
cmp -s "$tmp/names" "$tmp/expected" || fail "list gave $(cat "$tmp/list"), not $(cat "$tmp/expected")"

# Cancelled from the second thread once the work began: result 5, no file.
status=0
"$tmp/example" cancel "$tmp/a.lzh" "$tmp/cancelled/" >"$tmp/cancel" 2>&1 || status=$?
[ "$status" = 5 ] && grep -q '^result: 5 (cancelled)$' "$tmp/cancel" || fail "cancel: $status $(cat "$tmp/cancel")"
[ -z "$(find "$tmp/cancelled" -type f 2>/dev/null)" ] || fail "a cancelled extraction left $(find "$tmp/cancelled" -type f)"

# The table through 16 bytes: the size it needs, then the whole of it.
"$tmp/example" table "$tmp/a.lzh" >"$tmp/table" || fail "table: $?"
needed=$(sed -n '1s/^needed: \([0-9]*\) bytes$/\1/p' "$tmp/table")
whole=$(($(tail -n +2 "$tmp/table" | wc -c) + 1))
[ -n "$needed" ] && [ "$needed" = "$whole" ] || fail "table: needed '$needed', the whole output takes $whole"
grep -qF '資料_最終版.txt' "$tmp/table" || fail "table lacks a member: $(cat "$tmp/table")"

# One member out, with its progress followed.
"$tmp/example" extract "$tmp/a.lzh" 会議/資料_最終版.txt "$tmp/one/" >"$tmp/extract" 2>"$tmp/progress" ||
  fail "extract: $? $(cat "$tmp/extract")"
cmp -s "$tmp/src/会議/資料_最終版.txt" "$tmp/one/会議/資料_最終版.txt" || fail "extract did not give the member"
[ ! -e "$tmp/one/日程表.txt" ] || fail "extract gave more than the one member"
grep -q '^progress: 0 of 6 bytes$' "$tmp/progress" || fail "no progress was followed: $(cat "$tmp/progress")"

[ "$failures" = 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "ok: the example program"

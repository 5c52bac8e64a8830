#!/usr/bin/env bash
# The layers, as the build enforces them: compiled with a target's own
# include paths, a header of a layer below it (or of the library's C
# interface, for the program) compiles, and a header of a layer above it
# (or of the library's inside, for the program) does not.
#   layers_test.sh CXX INCLUDES_DIR
# INCLUDES_DIR holds one file per target with its include paths, as the
# build gives them to it.
set -euo pipefail
CXX=$1 INCLUDES=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

compiles() {  # target header
  local flags=()
  IFS=';' read -r -a dirs <"$INCLUDES/$1.txt"
  for d in "${dirs[@]}"; do [ -n "$d" ] && flags+=("-I$d"); done
  printf '#include "%s"\n' "$2" >"$tmp/probe.cpp"
  "$CXX" -std=c++20 -fsyntax-only "${flags[@]}" "$tmp/probe.cpp" >"$tmp/log" 2>&1
}

expect() {  # yes|no target header
  local got=no
  compiles "$2" "$3" && got=yes
  if [ "$got" = "$1" ]; then
    echo "ok: $2 $( [ "$1" = yes ] && echo sees || echo "does not see") $3"
  else
    echo "FAIL: $2 $( [ "$1" = yes ] && echo "should see" || echo "should not see") $3"
    [ "$1" = yes ] && cat "$tmp/log"
    failures=$((failures + 1))
  fi
}

expect yes unlha32_format unlha32/codec/crc16.h
expect yes unlha32_format unlha32/platform/file_io.h
expect no unlha32_format unlha32/extract/extract_command.h
expect no unlha32_format unlha32/pipeline/progress.h
expect no unlha32_codec unlha32/format/header_parser.h
expect no unlha32_platform unlha32/codec/crc16.h
expect yes unlha32_extract unlha32/format/archive_reader.h
expect no unlha32_extract unlha32/dispatch/run_command.h
expect no tavnix_common unlha32/base/error.h
expect yes tavnix_archiver unlha32/api/unlha32.h
expect yes tavnix_archiver common/charset_conversion.h
expect no tavnix_archiver unlha32/platform/charset.h
expect no tavnix_archiver unlha32/dispatch/command_line.h
expect no tavnix_platform archiver/run_archiver.h
[ "$failures" = 0 ]

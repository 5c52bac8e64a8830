#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs every test under them. Any report stops the process
# that made it, so the test fails and this script fails.
#   tools/sanitize.sh [CTEST ARGS...]
# Environment: SANITIZE_BUILD_DIR (default build-asan), CC/CXX (default the
# system's gcc), SANITIZE_JOBS (default 2), TAVNIX_CORPUS, TAVNIX_GUI (ON/OFF,
# default ON).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${SANITIZE_BUILD_DIR:-$ROOT/build-asan}
JOBS=${SANITIZE_JOBS:-2}

# Warnings stop the ordinary build (./run build); here GCC's analysis of the
# sanitizers' instrumented code warns of copies that are not in ours
# (-Wrestrict inside std::string), so they are shown, not fatal.
SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVNIX_GUI="${TAVNIX_GUI:-ON}" \
  -DTAVNIX_INTERNAL_CHECKS=ON -DTAVNIX_WARNINGS_AS_ERRORS=OFF \
  -DCMAKE_C_FLAGS="$SAN" -DCMAKE_CXX_FLAGS="$SAN" \
  -DCMAKE_EXE_LINKER_FLAGS="$SAN" -DCMAKE_SHARED_LINKER_FLAGS="$SAN" -DCMAKE_MODULE_LINKER_FLAGS="$SAN" >/dev/null
cmake --build "$BUILD" -j"$JOBS"

# halt_on_error: the first report ends the process with an error.
# detect_leaks: a leak fails the test too. The program and the library are
# loaded by dlopen in some tests: keep their symbols for the reports.
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ROOT/tools/lsan.supp:print_suppressions=0}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export TAVNIX_CORPUS=${TAVNIX_CORPUS:-$ROOT/../shared/corpus}
case "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" in
  ""|C|POSIX) export LANG=C.UTF-8; unset LC_ALL LC_CTYPE ;;
esac
ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" "$@"

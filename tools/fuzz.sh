#!/usr/bin/env bash
# Fuzzes the archiver library: configures a clang build in build-fuzz/ with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, builds every
# fuzz target, seeds them from archives that jlha (and our own "A", once it
# packs) makes of a small tree, from small archives built byte by byte and
# from the shared corpus when it is there, then runs each target for SECONDS.
# Fails on any crash, leak, hang or sanitizer report; the input that caused it
# is left in build-fuzz/artifacts/.
#   tools/fuzz.sh SECONDS [TARGET...]
# Environment: FUZZ_BUILD_DIR (default build-fuzz), TAVNIX_CORPUS,
# CC/CXX (default clang-14/clang++-14), FUZZ_JOBS (build jobs, default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
SECONDS_PER_TARGET=${1:?usage: tools/fuzz.sh SECONDS [TARGET...]}
shift
BUILD=${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
ALL_TARGETS=(fuzz_headers fuzz_decode_lh5 fuzz_decode_lh1 fuzz_decode_larc fuzz_decode_stored fuzz_decode_pmarc fuzz_encode fuzz_list fuzz_extract fuzz_add)
[ $# -gt 0 ] && TARGETS=("$@") || TARGETS=("${ALL_TARGETS[@]}")

export CC=${CC:-clang-14} CXX=${CXX:-clang++-14}
command -v "$CXX" >/dev/null || { echo "fuzz: $CXX is missing (apt-get install clang-14 libclang-rt-14-dev)" >&2; exit 1; }

SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVNIX_GUI=OFF -DTAVNIX_FUZZ=ON \
  -DCMAKE_C_FLAGS="$SAN -fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="$SAN -fsanitize=fuzzer-no-link" \
  -DCMAKE_EXE_LINKER_FLAGS="$SAN" -DCMAKE_SHARED_LINKER_FLAGS="$SAN" >/dev/null
cmake --build "$BUILD" -j"${FUZZ_JOBS:-2}" --target make_seeds unlha "${ALL_TARGETS[@]}"
BIN=$BUILD/bin/fuzz

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

# Seeds: a small tree packed by jlha at every header level and method.
SEEDS=$BUILD/seeds
rm -rf "$SEEDS" && mkdir -p "$SEEDS/src/sub" "$SEEDS/packed"
(
  cd "$SEEDS/src"
  head -c 6000 "$ROOT/README.md" >text.txt 2>/dev/null || echo "text" >text.txt
  for i in $(seq 1 300); do printf 'line %d of a repetitive file\n' $((i % 17)); done >sub/repeat.txt
  head -c 9000 "$(command -v cmake)" >sub/binary.bin
  : >empty.txt
  ln -s sub/repeat.txt link
)
packers=0
if command -v jlha >/dev/null; then
  for level in 0 1 2; do
    for method in 0 1 5 6 7; do
      if (cd "$SEEDS/src" && jlha "c${level}o${method}" "$SEEDS/packed/jlha-l${level}-m${method}.lzh" \
            text.txt sub empty.txt link >/dev/null 2>&1); then packers=$((packers + 1)); fi
    done
  done
else
  echo "fuzz: jlha is missing; seeding from built archives only" >&2
fi
# Our own writer, when the library's "A" packs.
if (cd "$SEEDS/src" && "$BUILD/bin/unlha" A "$SEEDS/packed/ours.lzh" text.txt sub empty.txt >/dev/null 2>&1) \
   && [ -s "$SEEDS/packed/ours.lzh" ]; then
  packers=$((packers + 1))
else
  rm -f "$SEEDS/packed/ours.lzh"
fi
CORPUS_ARCHIVES=()
CORPUS_DIR=${TAVNIX_CORPUS:-$ROOT/../shared/corpus}
if [ -d "$CORPUS_DIR" ]; then
  while IFS= read -r -d '' f; do CORPUS_ARCHIVES+=("$f"); done \
    < <(find "$CORPUS_DIR" -type f \( -iname '*.lzh' -o -iname '*.lzs' \) -size -256k -print0 | sort -z)
fi
"$BIN/make_seeds" "$SEEDS/out" "$SEEDS"/packed/*.lzh "${CORPUS_ARCHIVES[@]}"
echo "fuzz: $packers archives packed, ${#CORPUS_ARCHIVES[@]} from the corpus"

seeds_of() {
  case "$1" in
    fuzz_decode_*) echo "$SEEDS/out/${1#fuzz_}" ;;
    fuzz_encode) echo "$SEEDS/src" ;;  # plain files: text, a repetitive one
    *) echo "$SEEDS/out/archives" ;;
  esac
}

mkdir -p "$BUILD/artifacts"
failed=()
summary=()
for target in "${TARGETS[@]}"; do
  corpus=$BUILD/corpus/$target
  mkdir -p "$corpus"
  log=$BUILD/artifacts/$target.log
  echo "fuzz: $target for ${SECONDS_PER_TARGET}s"
  start=$(date +%s)
  # Fuzz in a scratch folder of our own: a target writes its archive there.
  rm -rf "$BUILD/tmp" && mkdir -p "$BUILD/tmp"
  if TMPDIR=$BUILD/tmp "$BIN/$target" "$corpus" "$(seeds_of "$target")" \
        -max_total_time="$SECONDS_PER_TARGET" -timeout=25 -rss_limit_mb=1024 -malloc_limit_mb=256 \
        -max_len=65536 -dict="$ROOT/fuzz/lha.dict" \
        -print_final_stats=1 -artifact_prefix="$BUILD/artifacts/$target-" >"$log" 2>&1; then
    status=ok
  else
    status=FAILED
    failed+=("$target")
    grep -E "ERROR|SUMMARY|runtime error|Test unit written|harness|fuzz target" "$log" | head -20 >&2 || true
  fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo "?")
  summary+=("$(printf '%-20s %-7s %10s execs %6s edges %4ss' "$target" "$status" "$execs" "$cov" $(( $(date +%s) - start )))")
done
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: crashes in: ${failed[*]} (inputs and logs in $BUILD/artifacts/)" >&2
  exit 1
fi

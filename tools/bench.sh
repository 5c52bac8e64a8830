#!/usr/bin/env bash
# The extraction benchmark, in three shapes from files every Debian machine
# has: ~20 MB of mixed text and binaries, 3,000 small headers of
# /usr/include, and one member of ~40 MB; each packed by jlha with -lh5-,
# -lh6- and -lh7-, extracted by unlha, bsdtar, 7zz and lhasa side by side
# (each into a fresh folder, best of 3). Prints one table: seconds per tool,
# ours over the fastest other, and the peak memory of ours; then the packing
# tables (tools/bench_pack.sh), the header walk's (200,000 headers; a zeroed
# header before 1 GiB of data, read past), and each decoder's speed from
# memory (-lh5- to -lh7-, -pm1-, -pm2-).
#   tools/bench.sh BIN_DIR
set -euo pipefail
BIN_DIR=$(cd "${1:?usage: tools/bench.sh BIN_DIR}" && pwd)
DATA=$(dirname "$BIN_DIR")/bench-data
RUNS=${BENCH_RUNS:-3}
TARGET_BYTES=$((20 * 1024 * 1024))

for tool in jlha bsdtar 7zz lhasa; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing (./run setup installs it)" >&2; exit 1; }
done
[ -x "$BIN_DIR/unlha" ] || { echo "bench: $BIN_DIR/unlha is missing (build first)" >&2; exit 1; }

# The corpus: built once and kept, so every run measures the same bytes.
make_corpus() {
  local src=$DATA/src half=$((TARGET_BYTES / 2)) total=0 size
  rm -rf "$src" && mkdir -p "$src/text" "$src/bin"
  # Text: licences and documentation, plain files only (compressed ones are
  # unpacked, so the text is text).
  while IFS= read -r -d '' f; do
    rel=${f#/usr/share/}
    mkdir -p "$src/text/$(dirname "$rel")"
    case $f in
      *.gz) gzip -dc "$f" > "$src/text/${rel%.gz}" 2>/dev/null || continue; size=$(stat -c %s "$src/text/${rel%.gz}") ;;
      *) cp "$f" "$src/text/$rel"; size=$(stat -c %s "$f") ;;
    esac
    total=$((total + size))
    [ "$total" -ge "$half" ] && break
  done < <(find /usr/share/common-licenses /usr/share/doc -type f \( -name '*.gz' -o -name 'copyright' -o -name '*.txt' -o -name 'README*' -o -name 'NEWS*' -o -name 'changelog*' \) -print0 | sort -z)
  # Binaries: programs and libraries of the system.
  while IFS= read -r -d '' f; do
    size=$(stat -c %s "$f")
    [ "$size" -gt 4000000 ] && continue
    cp "$f" "$src/bin/"
    total=$((total + size))
    [ "$total" -ge "$TARGET_BYTES" ] && break
  done < <(find /usr/bin /usr/lib/x86_64-linux-gnu -maxdepth 1 -type f -size +20k -print0 | sort -z)
}

if [ ! -f "$DATA/ready" ]; then
  echo "bench: building the corpus in $DATA (once)..." >&2
  make_corpus
  for m in 5 6 7; do
    rm -f "$DATA/lh$m.lzh"
    (cd "$DATA/src" && jlha c2o$m "$DATA/lh$m.lzh" text bin >/dev/null)
  done
  touch "$DATA/ready"
fi

# The other two shapes, added to a corpus built before them.
make_shapes() {
  rm -rf "$DATA/small" "$DATA/big" && mkdir -p "$DATA/small" "$DATA/big"
  local headers f
  mapfile -d '' headers < <(find /usr/include -type f -name '*.h' -size -64k -print0 | sort -z)
  for f in "${headers[@]:0:3000}"; do
    mkdir -p "$DATA/small/$(dirname "${f#/usr/}")"
    cp "$f" "$DATA/small/${f#/usr/}"
  done
  while [ "$(stat -c %s "$DATA/big/big.bin" 2>/dev/null || echo 0)" -lt $((40 * 1024 * 1024)) ]; do
    find "$DATA/src" -type f -print0 | sort -z | xargs -0 cat >>"$DATA/big/big.bin"
  done
  truncate -s $((40 * 1024 * 1024)) "$DATA/big/big.bin"
  for m in 5 6 7; do
    rm -f "$DATA/small-lh$m.lzh" "$DATA/big-lh$m.lzh"
    (cd "$DATA/small" && jlha c2o$m "$DATA/small-lh$m.lzh" include >/dev/null)
    (cd "$DATA/big" && jlha c2o$m "$DATA/big-lh$m.lzh" big.bin >/dev/null)
  done
  touch "$DATA/shapes-ready"
}
if [ ! -f "$DATA/shapes-ready" ]; then
  echo "bench: adding the small-files and big-member shapes to $DATA (once)..." >&2
  make_shapes
fi

SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT

# Best wall time of $RUNS runs of "$@" with {} replaced by a fresh folder.
best_time() {
  local best="" i start end t args
  for ((i = 0; i < RUNS; i++)); do
    rm -rf "$SCRATCH/out" && mkdir "$SCRATCH/out"
    args=("${@//\{\}/$SCRATCH/out}")
    start=$EPOCHREALTIME
    "${args[@]}" >/dev/null 2>&1 || { echo "bench: failed: ${args[*]}" >&2; echo "fail"; return; }
    end=$EPOCHREALTIME
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}

peak_kib() {
  if [ -x /usr/bin/time ]; then
    rm -rf "$SCRATCH/out" && mkdir "$SCRATCH/out"
    /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }'
  else
    echo "-"
  fi
}

src_mb=$(du -sm "$DATA/src" | cut -f1)
echo "Extraction, best of $RUNS runs, seconds: mixed = ~${src_mb} MB ($(find "$DATA/src" -type f | wc -l) files);" \
  "small = $(find "$DATA/small" -type f | wc -l) headers ($(du -sm "$DATA/small" | cut -f1) MB); big = one member of 40 MB"
printf '%-7s %-7s %10s %8s %8s %8s %8s %14s %12s\n' shape method archive unlha bsdtar 7zz lhasa "ours/fastest" "unlha peak"
for shape in mixed small big; do
  for m in 5 6 7; do
    case $shape in
      mixed) a=$DATA/lh$m.lzh ;;
      *) a=$DATA/$shape-lh$m.lzh ;;
    esac
    ours=$(best_time "$BIN_DIR/unlha" E "$a" "{}/")
    bsd=$(best_time bsdtar -xf "$a" -C "{}")
    sz=$(best_time 7zz x -y "-o{}" "$a")
    lhs=$(best_time lhasa -xqw="{}" "$a")
    ratio=$(awk -v o="$ours" -v a="$bsd" -v b="$sz" -v c="$lhs" 'BEGIN {
      f = 1e9; if (a + 0 > 0 && a < f) f = a; if (b + 0 > 0 && b < f) f = b; if (c + 0 > 0 && c < f) f = c;
      if (o == "fail" || f == 1e9) print "-"; else printf "%.2f", o / f }')
    peak=$(peak_kib "$BIN_DIR/unlha" E "$a" "$SCRATCH/out/")
    printf '%-7s %-7s %9sM %8s %8s %8s %8s %14s %10sKiB\n' "$shape" "-lh$m-" "$(du -m "$a" | cut -f1)" "$ours" "$bsd" "$sz" "$lhs" "$ratio" "$peak"
  done
done

echo
bash "$(dirname "$0")/bench_pack.sh" "$BIN_DIR"

# The header walk of a listing, and reading past a damaged header.
echo
"$BIN_DIR/unlha32_format_bench" 200000 1024

# Each decoder alone, from memory: the -lh5- to -lh7- decoders and PMarc's.
if [ -x "$BIN_DIR/unlha32_codec_bench" ]; then
  echo
  "$BIN_DIR/unlha32_codec_bench" --benchmark_min_time=1
fi

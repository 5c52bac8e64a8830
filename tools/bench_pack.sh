#!/usr/bin/env bash
# The packing benchmark, over the same ~20 MB corpus as the extraction table
# (tools/bench.sh builds it in BIN_DIR/../bench-data; built the same way here
# when it is missing). For -lh5-, -lh6- and -lh7-: the archive size and the
# best wall time of $BENCH_RUNS runs of our packer and of jlha with the same
# method and header level 2, beside gzip -6 on one tar of the same files (the
# tar is made beforehand and not timed). Goals: ours no larger than jlha's,
# and packing no slower than gzip -6.
#   tools/bench_pack.sh BIN_DIR
set -euo pipefail
BIN_DIR=$(cd "${1:?usage: tools/bench_pack.sh BIN_DIR}" && pwd)
DATA=$(dirname "$BIN_DIR")/bench-data
RUNS=${BENCH_RUNS:-3}
PACK=$BIN_DIR/unlha32_pack_bench

for tool in jlha gzip tar; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing (./run setup installs it)" >&2; exit 1; }
done
[ -x "$PACK" ] || { echo "bench: $PACK is missing (build first)" >&2; exit 1; }
if [ ! -f "$DATA/ready" ]; then
  echo "bench: no corpus in $DATA yet; tools/bench.sh builds it (and prints the extraction table)" >&2
  bash "$(dirname "$0")/bench.sh" "$BIN_DIR" >&2 || true
  [ -d "$DATA/src" ] || { echo "bench: could not build the corpus in $DATA" >&2; exit 1; }
fi

SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT

# "wall cpu" of the run with the best wall time of $RUNS runs of "$@", each
# after removing $SCRATCH/out.*: wall seconds, and the user plus system
# seconds of every thread (which a machine busy with other work changes less).
best_time() {
  local best="" cpu="-" i start end t c
  for ((i = 0; i < RUNS; i++)); do
    rm -f "$SCRATCH"/out.*
    start=$EPOCHREALTIME
    if [ -x /usr/bin/time ]; then
      /usr/bin/time -f "%U %S" -o "$SCRATCH/cpu" bash -c '"$@"' _ "$@" >/dev/null 2>&1 || { echo "bench: failed: $*" >&2; echo "fail -"; return; }
      c=$(awk '{ printf "%.2f", $1 + $2 }' "$SCRATCH/cpu")
    else
      "$@" >/dev/null 2>&1 || { echo "bench: failed: $*" >&2; echo "fail -"; return; }
      c="-"
    fi
    end=$EPOCHREALTIME
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; cpu=$c; fi
  done
  echo "$best $cpu"
}

size_of() { stat -c %s "$1" 2>/dev/null || echo 0; }

ours() { "$PACK" "$1" 2 "$SCRATCH/out.lzh" "$DATA/src/text" "$DATA/src/bin"; }
theirs() { (cd "$DATA/src" && jlha "c2o$1" "$SCRATCH/out.lzh" text bin); }
gzip6() { gzip -6 -c "$SCRATCH/src.tar" > "$SCRATCH/out.gz"; }
export PACK DATA SCRATCH
export -f ours theirs gzip6

(cd "$DATA/src" && tar cf "$SCRATCH/src.tar" text bin)
read -r gz_time gz_cpu < <(best_time gzip6)
gz_size=$(size_of "$SCRATCH/out.gz")

src_bytes=$(du -sb "$DATA/src" | cut -f1)
echo "Packing of $((src_bytes / 1048576)) MB ($(find "$DATA/src" -type f | wc -l) files), header level 2, best of $RUNS runs"
echo "sizes in bytes; times: wall seconds (cpu seconds, all threads); load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "gzip -6 on one tar of the same files: $gz_size bytes in $gz_time s ($gz_cpu cpu)"
printf '%-7s %10s %16s %10s %16s %10s %16s %14s %16s\n' method ours "time" jlha "time" "gzip -6" "time" "size<=jlha" "time<=gzip -6"
for m in 5 6 7; do
  read -r o_time o_cpu < <(best_time ours "-lh$m-")
  o_size=$(size_of "$SCRATCH/out.lzh")
  read -r j_time j_cpu < <(best_time theirs "$m")
  j_size=$(size_of "$SCRATCH/out.lzh")
  size_ok=$([ "$o_size" -le "$j_size" ] && echo yes || echo "no (+$((o_size - j_size)))")
  time_ok=$(awk -v o="$o_time" -v g="$gz_time" 'BEGIN { if (o == "fail") print "-"; else if (o <= g) print "yes"; else printf "no (x%.2f)", o / g }')
  printf '%-7s %10s %16s %10s %16s %10s %16s %14s %16s\n' "-lh$m-" "$o_size" "$o_time ($o_cpu)" "$j_size" "$j_time ($j_cpu)" \
    "$gz_size" "$gz_time ($gz_cpu)" "$size_ok" "$time_ok"
  eval "default_time_$m=$o_time; jlha_size_$m=$j_size"
done

# compression=best beside the default. Goals: -lh7- at most 0.95 of jlha's
# size, in at most four times the default's time.
echo
echo "compression=best (same files, same runs)"
printf '%-7s %10s %16s %14s %16s %12s\n' method best "time" "best/jlha" "time/default" "peak"
for m in 5 6 7; do
  read -r b_time b_cpu < <(best_time ours "-lh$m-+best")
  b_size=$(size_of "$SCRATCH/out.lzh")
  eval "d_time=\$default_time_$m; j_size=\$jlha_size_$m"
  peak="-"
  if [ -x /usr/bin/time ]; then
    rm -f "$SCRATCH"/out.*
    peak=$(/usr/bin/time -f "%M" bash -c '"$@" >/dev/null 2>&1' _ ours "-lh$m-+best" 2>&1 | tail -1)KiB
  fi
  printf '%-7s %10s %16s %14s %16s %12s\n' "-lh$m-" "$b_size" "$b_time ($b_cpu)" \
    "$(awk -v b="$b_size" -v j="$j_size" 'BEGIN { printf "%.3f", b / j }')" \
    "$(awk -v b="$b_time" -v d="$d_time" 'BEGIN { if (d + 0 > 0) printf "%.2f", b / d; else print "-" }')" "$peak"
done

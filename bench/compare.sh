#!/usr/bin/env bash
# Times story2ini against the limits of the machine and against peers written the way users
# write this job, on generated stories, interleaved over several rounds. The limits: reading the
# story (cat), copying it inside the kernel (cp), and dd with story2ini's block size copying a
# file of story.ini's size through user space, which bounds any converter that reads and writes
# its bytes. story2ini-check ("check") is timed beside them on the same story. Then story2ini's
# peak memory at 16 MiB and 1 GiB and its instructions per input
# byte, and a bar chart of the times (performance.svg beside the README).
#
#   bench/compare.sh [size in MiB ...]      default: 64 256; ROUNDS=5 by default
#
# BEFORE=DIR times the story2ini and story2ini-check built in DIR beside them too ("before" and
# "check-before"): an earlier version, to show what a change gains.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${ROUNDS:-5}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(64 256)

for tool in mawk gawk perl python3 cc valgrind gnuplot bc; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (Debian: apt-get install mawk gawk perl python3 gcc valgrind gnuplot-nox bc)"; exit 1; }
done

cmake --workflow --preset bench >/dev/null
rm -f "$root/build/bench-run/chart.dat"
bin=$root/build/bench
work=$root/build/bench-run
mkdir -p "$work"
cc -O2 -o "$work/story_stdio" "$root/bench/peers/story_stdio.c"

# story2ini's input block, in KiB, as the source sets it.
block_kib=$(sed -n 's/.*kBlockSize = std::size_t{\([0-9]*\)} \* 1024;.*/\1/p' "$root/src/textfile/line_reader.h")
[ -n "$block_kib" ] || { echo "cannot find kBlockSize"; exit 1; }

names=(cat cp dd story2ini check mawk gawk perl python3 stdio-c)
if [ -n "${BEFORE:-}" ]; then
  names=(cat cp dd before story2ini check-before check mawk gawk perl python3 stdio-c)
fi
# ONLY="before story2ini check-before check" times just those (the peers and dd's limits left
# out), and leaves the memory figures, the instruction count and the chart alone.
if [ -n "${ONLY:-}" ]; then
  read -r -a names <<<"$ONLY"
fi
declare -A cmds=(
  [before]="${BEFORE:-}/story2ini"
  [check-before]="${BEFORE:-}/story2ini-check >/dev/null"
  [cat]="cat story.txt >/dev/null"
  [cp]="cp story.txt copy.txt"
  [dd]="dd if=ini-sized.bin of=copy.bin bs=${block_kib}K status=none"
  [story2ini]="$bin/story2ini"
  [check]="$bin/story2ini-check >/dev/null"
  [mawk]="LC_ALL=C mawk -f $root/bench/peers/story.awk story.txt >story.ini"
  [gawk]="LC_ALL=C gawk -f $root/bench/peers/story.awk story.txt >story.ini"
  [perl]="perl $root/bench/peers/story.pl"
  [python3]="python3 $root/bench/peers/story.py"
  [stdio-c]="$work/story_stdio"
)

story_of() {  # a generated story of $1 MiB, made once
  local f=$work/story-$1.txt
  [ -f "$f" ] || "$bin/bench/make_story" $(($1 * 1048576)) 42 >"$f"
  echo "$f"
}

seconds() {  # runs $2 in folder $1, prints wall seconds
  local start end
  start=$(date +%s%N)
  (cd "$1" && eval "$2")
  end=$(date +%s%N)
  echo "scale=4; ($end - $start) / 1000000000" | bc
}

echo "machine: $(nproc) cores, $(uname -sr); $rounds rounds per size, interleaved"
for size in "${sizes[@]}"; do
  story=$(story_of "$size")
  bytes=$(stat -c %s "$story")
  for n in "${names[@]}"; do
    mkdir -p "$work/$n"
    ln -f "$story" "$work/$n/story.txt"
  done
  # Every peer must give story2ini's bytes before it is timed.
  (cd "$work/story2ini" && eval "${cmds[story2ini]}")
  # dd's input has story.ini's size, so that dd reads and writes as much as story2ini writes.
  mkdir -p "$work/dd"
  cp "$work/story2ini/story.ini" "$work/dd/ini-sized.bin"
  peers=(mawk gawk perl python3 stdio-c)
  [ -z "${BEFORE:-}" ] || peers+=(before)
  for n in "${peers[@]}"; do
    [[ " ${names[*]} " == *" $n "* ]] || continue
    (cd "$work/$n" && eval "${cmds[$n]}")
    cmp -s "$work/$n/story.ini" "$work/story2ini/story.ini" || { echo "$n differs from story2ini"; exit 1; }
  done

  times=$work/times-$size.txt
  : >"$times"
  for r in $(seq 1 "$rounds"); do
    # A different starting command each round, so that no command always runs first.
    for i in "${!names[@]}"; do
      n=${names[$(((i + r) % ${#names[@]}))]}
      echo "$r $n $(seconds "$work/$n" "${cmds[$n]}")" >>"$times"
    done
  done
  echo
  echo "story of $size MiB ($bytes bytes): median of $rounds runs; MB/s of the story; ratio = its time / story2ini's, paired per round"
  awk -v bytes="$bytes" -v size="$size" -v chart="$work/chart.dat" -v names="${names[*]}" '
    function median(list, n,   i, j, t) {
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (list[j] < list[i]) { t = list[i]; list[i] = list[j]; list[j] = t }
      return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
    }
    BEGIN { k = split(names, order, " ") }
    { t[$2, $1] = $3; rounds[$1] = 1 }
    END {
      printf "%-10s %10s %10s %8s\n", "command", "seconds", "MB/s", "ratio"
      for (i = 1; i <= k; i++) {
        c = order[i]; n = 0
        for (r in rounds) { n++; s[n] = t[c, r]; q[n] = t[c, r] / t["story2ini", r] }
        m = median(s, n)
        printf "%-10s %10.3f %10.0f %8.2f\n", c, m, bytes / m / 1e6, median(q, n)
        printf "%s %s %.4f\n", size, c, m >>chart
      }
    }' "$times"
done

[ -z "${ONLY:-}" ] || exit 0

echo
for size in 16 1024; do
  story=$(story_of "$size")
  mkdir -p "$work/memory" && ln -f "$story" "$work/memory/story.txt"
  kb=$(cd "$work/memory" && /usr/bin/time -f %M "$bin/story2ini" 2>&1 >/dev/null)
  echo "peak resident memory, $size MiB story: $kb KiB"
  kb=$(cd "$work/memory" && /usr/bin/time -f %M "$bin/story2ini-check" 2>&1 >/dev/null | tail -n 1)
  echo "peak resident memory of story2ini-check, $size MiB story: $kb KiB"
done
rm -f "$work/memory/story.ini"

story=$(story_of 16)
mkdir -p "$work/callgrind" && ln -f "$story" "$work/callgrind/story.txt"
total=$(cd "$work/callgrind" && valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$bin/story2ini" 2>&1 |
  sed -n 's/.*Collected : *\([0-9]*\).*/\1/p')
echo "user-space instructions per input byte (callgrind, 16 MiB story): $(echo "scale=3; $total / $(stat -c %s "$story")" | bc)"

# The times as bars, one group per command, one bar per story size.
python3 - "$work/chart.dat" "$work/chart.gp.dat" <<'PY'
import sys
rows = [line.split() for line in open(sys.argv[1])]
sizes = sorted({int(r[0]) for r in rows})
commands = []
for r in rows:
    if r[1] not in commands:
        commands.append(r[1])
times = {(int(r[0]), r[1]): r[2] for r in rows}
with open(sys.argv[2], "w") as out:
    out.write("command " + " ".join(f'"{s} MiB"' for s in sizes) + "\n")
    for c in commands:
        out.write(c + " " + " ".join(times.get((s, c), "NaN") for s in sizes) + "\n")
PY
gnuplot <<GP
set terminal svg size 760,380 font "sans,12" background rgb "white"
set output "$root/performance.svg"
set title "story2ini and its peers: median seconds per conversion (lower is better, log scale)"
set logscale y
set yrange [0.005:*]
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.85 border -1
set boxwidth 0.9
set ylabel "seconds"
set xtics rotate by -30 nomirror
set grid ytics
set key top left
plot for [i=2:*] "$work/chart.gp.dat" using i:xtic(1) title columnheader(i)
GP
echo "chart: performance.svg"

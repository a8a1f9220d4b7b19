#!/usr/bin/env bash
# Peak memory of tagwright-decode on inputs that used to make it grow with the log: one huge
# field, huge inputs without a delimiter (300 and 600 MB), and --filter order:ID over a 1 GB log. Prints, per
# case, the input's size, the peak resident set size (getrusage, through /usr/bin/time) and the
# goal. The inputs are made in a temporary directory and removed at the end.
#
#   bench/decoder_memory.sh [path/to/tagwright-decode]     (default: build/tagwright-decode)
set -euo pipefail

decoder=${1:-build/tagwright-decode}
work=$(mktemp -d "${TMPDIR:-/tmp}/tagwright-decoder-memory-XXXXXX")
trap 'rm -rf "$work"' EXIT
mb=$((1 << 20))

python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
mb = 1 << 20
block = b"x" * mb
# One message whose Text (58) holds 200 MB.
with open(f"{work}/field.log", "wb") as f:
    f.write(b"8=FIX.4.4\x019=0\x0135=D\x0111=A\x0158=")
    for _ in range(200):
        f.write(block)
    f.write(b"\x0110=000\x01\n")
# 300 and 600 MB with a BeginString and no delimiter after it.
for name, size in (("undelimited", 300), ("undelimited600", 600)):
    with open(f"{work}/{name}.log", "wb") as f:
        f.write(b"8=FIX.4.4 ")
        words = b"no delimiter here " * (mb // 18)
        written = 0
        while written < size * mb:
            f.write(words)
            written += len(words)
# About 1 GB of orders, each with its own ClOrdID; ORD7 is cancelled as CXL7 at the very end, so
# that order:CXL7 is learnt backwards.
with open(f"{work}/orders.log", "wb") as f:
    pad = b"p" * 60
    batch = []
    size = 0
    i = 0
    while size < 1024 * mb:
        m = (b"8=FIX.4.4\x019=150\x0135=D\x0149=BUYER\x0156=BROKER\x0134=%d\x0152=20240102-10:11:12.123\x01"
             b"11=ORD%d\x0155=MSFT\x0154=1\x0138=100\x0140=2\x0144=10.5\x0158=%s\x0110=000\x01\n") % (i, i, pad)
        e = (b"8=FIX.4.4\x019=150\x0135=8\x0149=BROKER\x0156=BUYER\x0134=%d\x0152=20240102-10:11:12.456\x01"
             b"11=ORD%d\x0137=X%d\x01150=0\x0139=0\x0155=MSFT\x0154=1\x0110=000\x01\n") % (i, i, i)
        batch.append(m)
        batch.append(e)
        size += len(m) + len(e)
        i += 1
        if len(batch) >= 20000:
            f.write(b"".join(batch))
            batch = []
    batch.append(b"8=FIX.4.4\x019=60\x0135=F\x0149=BUYER\x0156=BROKER\x0111=CXL7\x0141=ORD7\x0155=MSFT\x0110=000\x01\n")
    f.write(b"".join(batch))
PY

printf '%-34s %10s %14s %14s %9s %9s\n' case "input MB" "peak RSS MB" "goal MB" seconds "lines out"
run() {
  local name=$1 file=$2 goal=$3
  shift 3
  local size=$(( $(stat -c %s "$file") / mb ))
  local out
  out=$( { /usr/bin/time -f '%M %e' "$decoder" "$@" "$file" | wc -l >"$work/lines"; } 2>&1 | tail -1)
  local rss_kb=${out% *} seconds=${out#* }
  printf '%-34s %10d %14d %14s %9s %9s\n' "$name" "$size" $((rss_kb / 1024)) "$goal" "$seconds" "$(cat "$work/lines")"
}
field=$(( $(stat -c %s "$work/field.log") / mb ))
undelimited=$(( $(stat -c %s "$work/undelimited.log") / mb ))
undelimited600=$(( $(stat -c %s "$work/undelimited600.log") / mb ))
run "one 200 MB field" "$work/field.log" "$((field * 12 / 10 + 16))"
run "one 200 MB field, --json" "$work/field.log" "$((field * 12 / 10 + 16))" --json
run "300 MB without a delimiter" "$work/undelimited.log" "$((undelimited * 12 / 10 + 16))"
run "300 MB without a delimiter, --json" "$work/undelimited.log" "$((undelimited * 12 / 10 + 16))" --json
run "600 MB without a delimiter" "$work/undelimited600.log" "$((undelimited600 * 12 / 10 + 16))"
run "1 GB log, plain decode" "$work/orders.log" "-"
run "1 GB log, --filter order:CXL7" "$work/orders.log" 64 --filter order:CXL7

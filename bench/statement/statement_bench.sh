#!/usr/bin/env bash
# MT940 reading against two other readers, in one run, best of three each: our reader
# (mt940_read, a real run without a window, the virtual-account rule off), the npm package
# mt940-js under Node, and aqbanking-cli's SWIFT importer. The file: 100 statements of
# 2 000 entries with "^" subfields (about 40 MB). Every reader must read every entry.
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
work=${STATEMENT_BENCH_DIR:-$here/statement}
mkdir -p "$work"
file=$work/wyciagi.sta
statements=100 entries=2000
expected=$((statements * entries))

python3 - "$statements" "$entries" "$file" <<'PY'
import sys
statements, entries, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
with open(out, "w", newline="") as f:
    for s in range(statements):
        total = 100000
        f.write(f":20:WYCIAG{s+1}\r\n:25:/PL61109010140000071219812874\r\n:28C:{s+1}/1\r\n:60F:C100104PLN1000,00\r\n")
        for e in range(entries):
            cents = 100 + (s * entries + e) % 99900
            total += cents
            f.write(f":61:1001040104C{cents // 100},{cents % 100:02d}NTRFREF{e}//B{s}-{e}\r\n")
            f.write(f":86:^00PRZELEW^20ZAPLATA ZA FAKTURE {e}^21OPLATA SKARBOWA^32FIRMA {e}^33ALFA SP. Z O.O."
                    f"^62UL. PROSTA {e}^6300-001 WARSZAWA^3010901014^3812345678901234567890123456\r\n")
        f.write(f":62F:C100104PLN{total // 100},{total % 100:02d}\r\n-\r\n")
PY
printf '[WYCIAGI]\nSTA=0\nVIRTUAL=0\n' > "$work/program.ini"

# mt940-js and tslib (which it needs but does not declare), beside the file.
if [ ! -d "$work/node_modules/mt940-js" ]; then
  (cd "$work" && npm install --no-audit --no-fund --silent mt940-js tslib >/dev/null)
fi
cat > "$work/read.js" <<'JS'
const fs = require('fs');
const mt940 = require(process.argv[3] + '/node_modules/mt940-js');
mt940.read(fs.readFileSync(process.argv[2]), { getTransactionId: (t, i) => String(i) }).then(st => {
  let n = 0; for (const s of st) n += s.transactions.length;
  console.log(n);
}).catch(e => { console.error(e.message); process.exit(1); });
JS

# Each prints the number of entries it read; only the reading is timed.
ours() { "$here/mt940_read" "$file" "$work/program.ini" > "$work/count"; }
mtjs() { node "$work/read.js" "$file" "$work" > "$work/count"; }
aqb() {
  rm -rf "$work/aq" "$work/aq.ctx"; mkdir -p "$work/aq"
  aqbanking-cli -D "$work/aq" import --importer=swift --profile=SWIFT-MT940 -f "$file" -c "$work/aq.ctx" 2>/dev/null
}
aqb_count() { aqbanking-cli -D "$work/aq" listtrans -c "$work/aq.ctx" 2>/dev/null | wc -l > "$work/count"; }

best() {  # best of n wall-clock seconds; every entry must have been read
  local name=$1 fn=$2 runs=$3 count=${4:-} b="" t s e n
  for _ in $(seq "$runs"); do
    s=$(date +%s.%N); $fn; e=$(date +%s.%N)
    [ -n "$count" ] && $count
    n=$(cat "$work/count")
    if [ "$n" -ne "$expected" ]; then echo "$name read $n entries of $expected" >&2; exit 1; fi
    t=$(echo "$e - $s" | bc)
    if [ -z "$b" ] || [ "$(echo "$t < $b" | bc)" = 1 ]; then b=$t; fi
  done
  echo "$b"
}

command -v aqbanking-cli >/dev/null || { echo "aqbanking-cli is missing (scripts/install-deps.sh)" >&2; exit 1; }
size=$(du -m "$file" | cut -f1)
# aqbanking-cli takes minutes on this file: AQ_RUNS=1 shortens the run.
o=$(best "ours" ours 3); m=$(best "mt940-js" mtjs 3); a=$(best "aqbanking-cli" aqb "${AQ_RUNS:-3}" aqb_count)
printf 'MT940, %s statements x %s entries, %s MB, best of three (aqbanking-cli: %s) (s)\n' \
  "$statements" "$entries" "$size" "${AQ_RUNS:-3}"
printf '  %-40s %8.2f\n' "our reader (mt940_read)" "$o" "mt940-js $(node -p "require('$work/node_modules/mt940-js/package.json').version") (Node $(node -v))" "$m" \
  "aqbanking-cli $(aqbanking-cli versions 2>/dev/null | sed -n 's/.*AqBanking-CLI: *//p' | head -1)" "$a"
if [ "$(echo "$o < $m && $o < $a" | bc)" != 1 ]; then echo "our reader is not the fastest" >&2; exit 1; fi

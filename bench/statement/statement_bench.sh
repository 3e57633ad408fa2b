#!/usr/bin/env bash
# MT940 reading against two other readers: our reader (mt940_read, a real run without a
# window, the virtual-account rule off, statements handed over one at a time), the npm
# package mt940-js under Node, and aqbanking-cli's SWIFT importer. Three files of statements
# of 2 000 entries with "^" subfields, 100x apart: 5, 50 and 500 statements (2, 21 and
# 209 MB). At each size our reader and mt940-js: wall time best of three and peak memory
# (the largest resident set of the process); aqbanking-cli, which takes minutes, on the
# middle file only. Every reader must read every entry; ours must be the fastest at every
# size.
#   STATEMENT_SIZES="5 50 500" (statements per file) and AQ_RUNS=1 shorten the run.
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
work=${STATEMENT_BENCH_DIR:-$here/statement}
mkdir -p "$work"
entries=2000
sizes=(${STATEMENT_SIZES:-5 50 500})

make_file() {  # statements, path
  python3 - "$1" "$entries" "$2" <<'PY'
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
}
printf '[WYCIAGI]\nSTA=0\nVIRTUAL=0\n' > "$work/program.ini"

# mt940-js and tslib (which it needs but does not declare), beside the files.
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

# Each prints the number of entries it read; /usr/bin/time writes the wall time and the
# peak resident set (KB) of the whole process.
ours() { /usr/bin/time -f '%e %M' -o "$work/time" "$here/mt940_read" "$file" "$work/program.ini" > "$work/count"; }
mtjs() { /usr/bin/time -f '%e %M' -o "$work/time" node --max-old-space-size=16384 "$work/read.js" "$file" "$work" > "$work/count"; }
aqb() {
  rm -rf "$work/aq" "$work/aq.ctx"; mkdir -p "$work/aq"
  /usr/bin/time -f '%e %M' -o "$work/time" \
    aqbanking-cli -D "$work/aq" import --importer=swift --profile=SWIFT-MT940 -f "$file" -c "$work/aq.ctx" 2>/dev/null
  aqbanking-cli -D "$work/aq" listtrans -c "$work/aq.ctx" 2>/dev/null | wc -l > "$work/count"
}

best() {  # "seconds peak-MB": best wall time of n runs, the largest peak; every entry read
  local name=$1 fn=$2 runs=$3 b="" m=0 t k n
  for _ in $(seq "$runs"); do
    $fn
    n=$(cat "$work/count")
    if [ "$n" -ne "$expected" ]; then echo "$name read $n entries of $expected" >&2; exit 1; fi
    read -r t k < "$work/time"
    if [ -z "$b" ] || [ "$(echo "$t < $b" | bc)" = 1 ]; then b=$t; fi
    if [ "$k" -gt "$m" ]; then m=$k; fi
  done
  echo "$b $((m / 1024))"
}

command -v aqbanking-cli >/dev/null || { echo "aqbanking-cli is missing (scripts/install-deps.sh)" >&2; exit 1; }
printf 'MT940, statements of %s entries: wall time best of three (s) / peak memory (MB)\n' "$entries"
printf '  %-34s %-14s %-14s %s\n' "file" "our reader" \
  "mt940-js $(node -p "require('$work/node_modules/mt940-js/package.json').version")" \
  "aqbanking-cli $(aqbanking-cli versions 2>/dev/null | sed -n 's/.*AqBanking-CLI: *//p' | head -1)"
slower=0
middle=${sizes[$(( ${#sizes[@]} / 2 ))]}
for statements in "${sizes[@]}"; do
  file=$work/wyciagi_$statements.sta
  [ -f "$file" ] || make_file "$statements" "$file"
  expected=$((statements * entries))
  read -r ot om <<< "$(best ours ours 3)"
  read -r mt mm <<< "$(best mt940-js mtjs 3)"
  at="-" am="-"
  if [ "$statements" = "$middle" ]; then read -r at am <<< "$(best aqbanking-cli aqb "${AQ_RUNS:-3}")"; fi
  printf '  %-34s %-14s %-14s %s\n' "$statements x $entries entries, $(du -m "$file" | cut -f1) MB" \
    "$ot / $om" "$mt / $mm" "$at / $am"
  if [ "$(echo "$ot < $mt" | bc)" != 1 ]; then slower=1; fi
  if [ "$at" != "-" ] && [ "$(echo "$ot < $at" | bc)" != 1 ]; then slower=1; fi
done
if [ "$slower" = 1 ]; then echo "our reader is not the fastest at every size" >&2; exit 1; fi

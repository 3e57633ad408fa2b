# Dumps a dBase table with python3-dbfread without decoding texts: one line per record,
# character fields as hex of their bytes (trailing blanks kept), other fields as repr().
import sys
import dbfread

table = dbfread.DBF(sys.argv[1], load=True, raw=True)
with open(sys.argv[2], 'w') as out:
    for r in table.records:
        vals = []
        for f in table.fields:
            v = r[f.name]
            vals.append(v.hex() if f.type == 'C' else repr(v.strip()))
        out.write('|'.join(vals) + '\n')

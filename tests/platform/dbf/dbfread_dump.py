# Dumps a dBase table with the independent reader (python3-dbfread): one line of field
# descriptions, then one line per record, deleted records marked; values as repr().
import sys
import dbfread

table = dbfread.DBF(sys.argv[1], load=True, char_decode_errors='strict')
with open(sys.argv[2], 'w', encoding='utf-8') as out:
    out.write('|'.join('%s:%s%d,%d' % (f.name, f.type, f.length, f.decimal_count) for f in table.fields) + '\n')
    for kind, records in (('', table.records), ('DELETED|', table.deleted)):
        for r in records:
            out.write(kind + '|'.join(repr(v) for v in r.values()) + '\n')

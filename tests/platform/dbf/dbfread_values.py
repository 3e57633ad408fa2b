# Reads a dBase table with the independent reader (python3-dbfread) and writes its records,
# one line each, values as plain text: NULL, T/F, dates as YYYY-MM-DD, numbers as the
# shortest decimal of their double (no ".0"), text with CR and LF escaped; deleted left out.
import sys
import datetime
import dbfread

def text(v):
    if v is None:
        return 'NULL'
    if isinstance(v, bool):
        return 'T' if v else 'F'
    if isinstance(v, datetime.date):
        return v.isoformat()
    if isinstance(v, (int, float)):
        s = repr(float(v))
        return s[:-2] if s.endswith('.0') else s
    return v.replace('\r', '\\r').replace('\n', '\\n')

# records as lists of (name, value): a repeated field name would hide one in a dict
table = dbfread.DBF(sys.argv[1], load=True, recfactory=list)
with open(sys.argv[2], 'w', encoding='utf-8') as out:
    out.write('|'.join('%s:%s%d,%d' % (f.name.upper(), f.type, f.length, f.decimal_count) for f in table.fields) + '\n')
    for r in table.records:
        out.write('|'.join(text(v) for _, v in r) + '\n')

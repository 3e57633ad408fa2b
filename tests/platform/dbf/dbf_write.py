# Writes a dBase III table with memo using the independent writer (python3-dbf):
#   dbf_write.py <path> <codepage>
# Two records, the second one deleted.
import datetime
import sys
import dbf

table = dbf.Table(sys.argv[1], 'NAZWA C(40); KWOTA N(12,2); ILE N(5,0); DATA D; OK L; UWAGI M',
                  dbf_type='db3', codepage=sys.argv[2])
table.open(dbf.READ_WRITE)
table.append(('Zażółć gęślą jaźń', 12.34, 7, datetime.date(2026, 3, 15), True, 'notatka ąę\r\ndruga linia'))
table.append(('Drugi', -0.5, None, None, None, ''))
table.append(('Trzeci ŁÓDŹ', 1234567.89, -42, datetime.date(1999, 12, 31), False, ''))
dbf.delete(table[1])
table.close()

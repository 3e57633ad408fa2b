# Makes an empty cash-desk queue table with the independent writer (python3-dbf):
#   kolejka_make.py <path> <codepage> <field specs>
import sys
import dbf

table = dbf.Table(sys.argv[1], sys.argv[3], dbf_type='db3', codepage=sys.argv[2])
table.open(dbf.READ_WRITE)
table.close()

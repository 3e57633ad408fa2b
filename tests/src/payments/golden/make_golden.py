#!/usr/bin/env python3
"""Writes the expected export files (Windows-1250) of the three orders that
PrzekazElTest appends in every format. Every record is typed from the format tables by
hand; only padding is computed here. Run it from this folder when a table changes."""

CR_L1 = "Gmina Żółków, Urząd Gminy w"
CR_L2 = "Żółkowie ul. Świętej Jadwigi 12"
CR_BANKNAME = "Bank Spółdzielczy w Łęczycy"
CR_A = "0910101270-0008241391-3000-00"
DR_L1 = "Jan Kowalski-Nowak, Łąkowa 7"
DR_L2 = "Ćmielów"
DR_BANKNAME = "PKO BP Łódź"
DR_A = "09101012700008241391300000"
SORT = "10101270"
T_PLAIN = "Opłata za wodę, marzec 2011"
T_TAX = "7251234567N11.K.01VAT-7zobowiązanie"

# (code, class, title) of the three orders: kind 0, kind 2 ("Przelew ZUS"), kind 3 ("Przelew US").
ORDERS = [("110", "51", T_PLAIN), ("120", "51", T_PLAIN), ("110", "71", T_TAX)]


def pad_r(s, n):
    return s[:n].ljust(n)


def pad_l(s, n, ch=" "):
    return s[:n].rjust(n, ch)


def netbank(code, cls, t):
    return (" " * 64 + pad_r(DR_A, 64) + pad_r(CR_A, 64) + pad_r("123.45", 14) + "111   " + "20110301"
            + " 1" + " " * 14 + pad_r(t, 70) + " " * 450 + " " * 176 + pad_r(CR_L1 + " " + CR_L2, 170)
            + " " * 108 + " " * 176 + pad_r(DR_L1 + " " + DR_L2, 170) + " " * 108)


def pbk(code, cls, t):
    return CR_L1 + " " + CR_L2 + "  " + CR_A + " 123,45"


def zorba(code, cls, t):
    return "10101270 000008241391 03000 000000000000 000000000123 45"


def pko(code, cls, t):
    return "10101270" + "0008241391" + "3000    " + "00          " + "123,45" + "  " + CR_L1 + CR_L2 + " " + t + "  0"


def homecash(code, cls, t):
    return (f'{code},20110301,12345,{SORT},0,"{DR_A}","{CR_A}","{DR_L1}", "{CR_L1},{CR_L2}",0, {SORT},'
            f'"{t}","","","{cls}"')


def videotel(code, cls, t):
    return (f'"" "{CR_L1}???{CR_L2}" "{CR_A}" 75       123.45 "" "" "{DR_A}" "{t}" "PLN" "{CR_L1}" '
            f'"{CR_L1}???{CR_L2}" "N" ""')


def transdysk(code, cls, t):
    return f"{SORT}|{CR_A}|123,45||{CR_L1}|{CR_L2}|||{t}||||"


def elixir(code, cls, t):
    return (f'{code},20110301,12345,{SORT},{SORT},"{DR_A}","{CR_A}","{DR_L1}|{DR_L2}||","{CR_L1}|{CR_L2}||",'
            f'{SORT},{SORT},"{t}|||","","","{cls}",""')


def videotel2(code, cls, t):
    return (f'"{CR_BANKNAME}" "{CR_L1}???{CR_L2}???" "{CR_A}" 75 123.45 "{DR_BANKNAME}" "{DR_L1}???{DR_L2}???" '
            f'"{DR_A}" "{t}?????????" "PLN" "{CR_L1}" "{CR_L1}???{CR_L2}???" "N" ""')


def zorba2(code, cls, t):
    return pad_r(CR_A, 45) + pad_l("12345", 12) + pad_r(CR_L1, 32) + pad_r(CR_L2, 70) + pad_r(t, 20)


def multicash(code, cls, t):
    return (f'{code},20110301,12345,{SORT},0,"{DR_A}","{CR_A}","{DR_L1}|{DR_L2}||","{CR_L1}|{CR_L2}||",0,{SORT},'
            f'"{t}|||","","","{cls}"')


def defcom_orders(code, cls, t):
    return f"03/01/11|123,45|{DR_A}|{CR_A}|{t}|||"


def defcom_contractors(code, cls, t):
    return f"{CR_L1}|{CR_L2}|||{CR_A}|||||"


def citydirect(code, cls, t):
    return (f"0\n11\n1\n42\n2\n1391300000\n3\n{SORT}\n4\n{CR_A}\n6\n{CR_L1}\n{CR_L2}\n\n7\n123.45\n8\n01/03/11\n9\n"
            f"{t}\n\n\n-1")


FILES = {
    "format01.txt": (netbank, None),
    "format02.txt": (pbk, None),
    "format03.txt": (zorba, None),
    "format04.txt": (pko, None),
    "format05.txt": (homecash, None),
    "format06.txt": (videotel, None),
    "format07.txt": (transdysk, None),
    "format08.txt": (elixir, None),
    "format09.txt": (videotel2, None),
    "format10.txt": (zorba2, None),
    "format11.txt": (multicash, None),
    "format12.txt": (multicash, None),
    "format13.txt": (defcom_orders, "Zlecenia"),
    "kontrahenci_format13.txt": (defcom_contractors, "Kontrahenci"),
    "format14.txt": (citydirect, None),
}

if __name__ == "__main__":
    assert len(netbank(*ORDERS[0])) == 1664 and len(zorba2(*ORDERS[2])) == 179
    for name, (fn, header) in FILES.items():
        lines = ([header] if header else []) + [fn(*o) for o in ORDERS]
        with open(name, "wb") as f:
            f.write("".join(line + "\r\n" for line in lines).encode("cp1250"))
